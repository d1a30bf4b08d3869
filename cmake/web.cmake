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

# The same libraries as the desktop's, from the same list; the shot is written by the page's
# stand-in instead of libpng.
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

# What both links of the page's program take: the small allocator (the game allocates little and
# seldom), the browser's storage (IDBFS) and the runtime's calls that web/page.js makes.
set(PIRAMELO_PAGE_LINK_OPTIONS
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
  -lidbfs.js)

# ASYNCIFY lets the game's own loops wait for the browser: every sleep unwinds the whole call
# stack of the game (menus, a turn, a hop, a sprite stamp...) to the page and winds it back, which
# needs more than the default room to save it. Only the functions that may be on the stack at a
# wait are instrumented: the program is linked once without ASYNCIFY, with its names, and
# scripts/asyncify_list.py follows its calls to the imports that wait (emcc alone would take every
# call that may throw as one that may wait, and instrument twice as many). The library code in
# cmake/never_waits.txt is taken never to call the game back; what the list missed fails the
# build, as the check after the link finds it.
add_executable(piramelo_unwaited ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(piramelo_unwaited PRIVATE piramelo_app piramelo_web piramelo_warnings)
set_target_properties(piramelo_unwaited PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                   ${CMAKE_BINARY_DIR}/unwaited SUFFIX .js)
target_link_options(piramelo_unwaited PRIVATE ${PIRAMELO_PAGE_LINK_OPTIONS} --profiling-funcs)

find_program(PIRAMELO_WASM_DIS wasm-dis REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(PIRAMELO_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(PIRAMELO_ASYNCIFY_LIST ${PROJECT_SOURCE_DIR}/scripts/asyncify_list.py)
set(PIRAMELO_NEVER_WAITS ${PROJECT_SOURCE_DIR}/cmake/never_waits.txt)
set(PIRAMELO_WAITING_SOURCES ${PROJECT_SOURCE_DIR}/src/backends/web)
set(PIRAMELO_ASYNCIFY_ONLY ${CMAKE_BINARY_DIR}/asyncify_only.txt)
add_custom_command(
  OUTPUT ${PIRAMELO_ASYNCIFY_ONLY}
  COMMAND ${PIRAMELO_WASM_DIS} ${CMAKE_BINARY_DIR}/unwaited/piramelo_unwaited.wasm
          -o ${CMAKE_BINARY_DIR}/unwaited/piramelo_unwaited.wat
  COMMAND ${PIRAMELO_PYTHON} ${PIRAMELO_ASYNCIFY_LIST} list
          ${CMAKE_BINARY_DIR}/unwaited/piramelo_unwaited.wat --never-waits ${PIRAMELO_NEVER_WAITS}
          --sources ${PIRAMELO_WAITING_SOURCES} -o ${PIRAMELO_ASYNCIFY_ONLY}
  DEPENDS piramelo_unwaited ${PIRAMELO_ASYNCIFY_LIST} ${PIRAMELO_NEVER_WAITS}
  COMMENT "Listing the functions of the page's program that may wait")
add_custom_target(piramelo_asyncify_only DEPENDS ${PIRAMELO_ASYNCIFY_ONLY})

add_executable(piramelo ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(piramelo PRIVATE piramelo_app piramelo_web piramelo_warnings)
set_target_properties(piramelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js)
add_dependencies(piramelo piramelo_asyncify_only)
set_property(TARGET piramelo APPEND PROPERTY LINK_DEPENDS ${PIRAMELO_ASYNCIFY_ONLY})
# The names are kept for the check; the size pass below leaves them out of the page's file.
target_link_options(piramelo PRIVATE
  -sASYNCIFY
  -sASYNCIFY_ONLY=@${PIRAMELO_ASYNCIFY_ONLY}
  -sASYNCIFY_STACK_SIZE=65536
  ${PIRAMELO_PAGE_LINK_OPTIONS}
  --profiling-funcs)
add_custom_command(TARGET piramelo POST_BUILD
                   COMMAND ${PIRAMELO_WASM_DIS} ${CMAKE_BINARY_DIR}/piramelo.wasm
                           -o ${CMAKE_BINARY_DIR}/unwaited/piramelo.wat
                   COMMAND ${PIRAMELO_PYTHON} ${PIRAMELO_ASYNCIFY_LIST} check
                           ${CMAKE_BINARY_DIR}/unwaited/piramelo.wat --only ${PIRAMELO_ASYNCIFY_ONLY}
                   COMMENT "Checking that every function that may wait is instrumented")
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
