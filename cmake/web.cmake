# SPDX-License-Identifier: MIT
# The browser build, made with emcmake: the game, the machine, the harness and the web back end,
# linked into piramelo.js and piramelo.wasm beside our own index.html. No SDL, tests or
# benchmarks here.

add_library(piramelo_warnings INTERFACE)
target_compile_options(piramelo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(PIRAMELO_WERROR)
  target_compile_options(piramelo_warnings INTERFACE -Werror)
endif()

# The page is downloaded before it plays, and the game asks little of the processor: its code is
# made small rather than fast (these come after the build type's -O3, so they win), and optimised
# as one program at the link (what one file leaves unused or could inline is seen there).
add_compile_options(-Os -flto)
add_link_options(-Os -flto)

# The game throws to end the program and to report errors, so C++ exceptions must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# nlohmann-json is header-only; its Debian headers are reached without the rest of /usr/include,
# whose system headers are not the browser's.
set(WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${WEB_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)

# The same libraries as the desktop's, from the same list; the shot is written by the page's
# stand-in instead of libpng.
add_library(piramelo_web_json INTERFACE)
target_include_directories(piramelo_web_json SYSTEM INTERFACE ${WEB_JSON_INCLUDE})
set(PIRAMELO_JSON piramelo_web_json)
set(PIRAMELO_PNG)
# xxhash.h alone, compiled into the frame log (XXH_INLINE_ALL) in place of Debian's library.
set(WEB_XXHASH_INCLUDE ${CMAKE_BINARY_DIR}/xxhash-include)
file(MAKE_DIRECTORY ${WEB_XXHASH_INCLUDE})
file(CREATE_LINK /usr/include/xxhash.h ${WEB_XXHASH_INCLUDE}/xxhash.h SYMBOLIC)
add_library(piramelo_web_xxhash INTERFACE)
target_include_directories(piramelo_web_xxhash SYSTEM INTERFACE ${WEB_XXHASH_INCLUDE})
target_compile_definitions(piramelo_web_xxhash INTERFACE XXH_INLINE_ALL)
set(PIRAMELO_XXHASH piramelo_web_xxhash)
set(PIRAMELO_HARNESS_EXCLUDE png_shot.cpp)
set(PIRAMELO_APP_EXCLUDE options.cpp output_names.cpp replay_check.cpp)
include(${PROJECT_SOURCE_DIR}/cmake/libraries.cmake)

# The page: canvas, WebAudio, keys, pads and the browser's storage, on the shared back-end
# support.
piramelo_library(piramelo_web backends/web DEPENDS piramelo_backend_support)

add_executable(piramelo ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(piramelo PRIVATE piramelo_app piramelo_web piramelo_warnings)
set_target_properties(piramelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js)
# ASYNCIFY lets the game's own loops wait for the browser: every sleep unwinds the whole call
# stack of the game (menus, a turn, a hop, a sprite stamp...), which needs more than the default
# room to save it. Every call that may throw goes through the browser, so left alone ASYNCIFY
# would take every function as one that may wait; the library code listed in
# asyncify_remove.txt (strings, containers, streams, the JSON library, the C library's printing
# and scanning, the run-time type checks, the standard exceptions) never calls back into the
# game and never waits, and is left as it is: a smaller and faster download. A function from
# the library that calls the game back (std::function, which reaches the page's storage; a
# variant's visitor; a sort's comparison) must not be listed; make test-web plays whole games
# through the list (by keys and by touch, paused, stored, replayed). The game allocates little
# and seldom, so the small allocator does.
target_link_options(piramelo PRIVATE
  -sASYNCIFY
  -sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/cmake/asyncify_remove.txt
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  # The run-time as small as the page lets it be: only the file system is handed to the page
  # (replays.js reads the stored replays), only what page.js sets on Module is read from it, the
  # 64-bit numbers cross as BigInt (no JavaScript passes one), the browser's TextDecoder is taken
  # as there, and the C library's errno is not set from JavaScript.
  -sEXPORTED_RUNTIME_METHODS=FS
  -sINCOMING_MODULE_JS_API=[canvas,arguments,print,printErr,preRun,onRuntimeInitialized]
  -sWASM_BIGINT
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0
  -sMINIFY_HTML=0
  -lidbfs.js
  --js-library ${PROJECT_SOURCE_DIR}/cmake/web_runtime_trims.js)

set_property(TARGET piramelo APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/asyncify_remove.txt)
set_property(TARGET piramelo APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_runtime_trims.js)
set_property(TARGET piramelo APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/trim_runtime.js)

# emcc optimises the program before ASYNCIFY instruments it; what the instrumenting adds is made
# small by two more passes over the result (some 2 KB less gzipped; the second 0.6 KB of it when
# it reads what the first wrote, 0.2 KB when both run in one wasm-opt; a third finds next to
# nothing).
find_program(PIRAMELO_WASM_OPT wasm-opt REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(TARGET piramelo POST_BUILD
                   COMMAND ${PIRAMELO_WASM_OPT} -Oz --mvp-features ${CMAKE_BINARY_DIR}/piramelo.wasm
                           -o ${CMAKE_BINARY_DIR}/piramelo.wasm
                   COMMAND ${PIRAMELO_WASM_OPT} -Oz --mvp-features ${CMAKE_BINARY_DIR}/piramelo.wasm
                           -o ${CMAKE_BINARY_DIR}/piramelo.wasm
                   COMMENT "Optimising the instrumented piramelo.wasm for size")

# The page's own files, beside the program.
set(PIRAMELO_PAGE_SOURCES index.html page.js page.css screen_inputs.js touch.js standalone.js
    manifest.webmanifest replays.js)
set(PIRAMELO_PAGE_SCRIPTS ${PIRAMELO_PAGE_SOURCES})
list(FILTER PIRAMELO_PAGE_SCRIPTS INCLUDE REGEX "[.]js$")
list(TRANSFORM PIRAMELO_PAGE_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/web/)
# What the scripts call of the file system stays in piramelo.js (below).
set_property(TARGET piramelo APPEND PROPERTY LINK_DEPENDS ${PIRAMELO_PAGE_SCRIPTS})

# emcc takes the whitespace out of piramelo.js but leaves its names whole; Debian's terser (make
# web installs it) shortens them and folds what is constant (some 6 KB less gzipped). The page
# reaches the program only through Module (the one global name kept) and the names quoted on it;
# the program's own globals, shortened too, are named nowhere else.
# Before that, the members of its run-time objects (the file system above all) that nothing calls
# are taken out, which terser cannot tell (some 2 KB less gzipped); node and acorn come with
# emscripten and terser.
find_program(PIRAMELO_TERSER terser NO_CMAKE_FIND_ROOT_PATH)
find_program(PIRAMELO_NODE node NO_CMAKE_FIND_ROOT_PATH)
if(PIRAMELO_TERSER AND PIRAMELO_NODE)
  add_custom_command(TARGET piramelo POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${PIRAMELO_NODE}
                             ${PROJECT_SOURCE_DIR}/scripts/trim_runtime.js
                             ${CMAKE_BINARY_DIR}/piramelo.js ${PIRAMELO_PAGE_SCRIPTS}
                     COMMENT "Taking what nothing calls out of piramelo.js")
endif()
if(PIRAMELO_TERSER)
  add_custom_command(TARGET piramelo POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${PIRAMELO_TERSER}
                             ${CMAKE_BINARY_DIR}/piramelo.js --compress passes=2,toplevel
                             --mangle toplevel,reserved=[Module] -o ${CMAKE_BINARY_DIR}/piramelo.js
                     COMMENT "Shortening piramelo.js")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/web_page.cmake)
