# The browser build, made with emcmake: the game, the machine and the web back end, linked into
# piramelo.js and piramelo.wasm beside our own index.html. No SDL, tests or benchmarks here.
#
# There is no libpng for the browser, so the screenshot writer is replaced by the web one.

add_library(piramelo_warnings INTERFACE)
target_compile_options(piramelo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(PIRAMELO_WERROR)
  target_compile_options(piramelo_warnings INTERFACE -Werror)
endif()

# The game throws to end the program and to report errors, so C++ exceptions must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# nlohmann-json is header-only; its Debian headers are reached without the rest of /usr/include,
# whose system headers are not the browser's.
set(WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${WEB_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)

file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/*.cpp)
list(REMOVE_ITEM WEB_PLATFORM_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/png_shot.cpp)
add_library(piramelo_platform STATIC ${WEB_PLATFORM_SOURCES})
target_include_directories(piramelo_platform PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_include_directories(piramelo_platform SYSTEM PUBLIC ${WEB_JSON_INCLUDE})
target_link_libraries(piramelo_platform PRIVATE piramelo_warnings)

file(GLOB WEB_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/core/*.cpp
     ${PROJECT_SOURCE_DIR}/src/actors/*.cpp ${PROJECT_SOURCE_DIR}/src/scoring/*.cpp
     ${PROJECT_SOURCE_DIR}/src/frontend/*.cpp)
add_library(piramelo_game STATIC ${WEB_GAME_SOURCES})
target_link_libraries(piramelo_game PUBLIC piramelo_platform PRIVATE piramelo_warnings)

# The web back end, with the window's helpers that know nothing of SDL: the pacer, the key
# translation and the input feed.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/web/web_main.cpp)
add_library(piramelo_web STATIC ${WEB_SOURCES}
            ${PROJECT_SOURCE_DIR}/src/platform/sdl/pacer.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/sdl/key_translation.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/sdl/pad_buttons.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/sdl/input_feed.cpp)
target_link_libraries(piramelo_web PUBLIC piramelo_game PRIVATE piramelo_warnings)

add_executable(piramelo ${PROJECT_SOURCE_DIR}/src/platform/web/web_main.cpp)
target_link_libraries(piramelo PRIVATE piramelo_web piramelo_warnings)
set_target_properties(piramelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js)
# ASYNCIFY lets the game's own loops wait for the browser: every sleep unwinds the whole call
# stack of the game (menus, a turn, a hop, a sprite stamp...), which needs more than the default
# room to save it.
target_link_options(piramelo PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,allocateUTF8
  -sMINIFY_HTML=0
  -lidbfs.js)

foreach(page index.html page.js page.css)
  configure_file(${PROJECT_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
endforeach()
