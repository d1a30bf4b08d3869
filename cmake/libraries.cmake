# SPDX-License-Identifier: MIT
# The libraries that the desktop and the browser builds share, each with the only libraries
# it may use. src/ itself is no include path: each library has an include root of its own
# (build/include-roots/NAME) holding a link to its folder, and sees the folders of the
# libraries it links to, so an include that points upwards (the machine reaching for the
# harness, a rule reaching for a screen, a back end reaching for the game) fails to compile.
# docs/architecture.md draws the layers.
#
# The caller gives the PNG and hash targets (PIRAMELO_PNG, PIRAMELO_XXHASH: the frame log's
# XXH64) before including this file (the browser has no libpng, and writes no shot).

# A static library made of the .cpp files of src/FOLDER (an INTERFACE library when there are
# none), seen as FOLDER/..., linked publicly to DEPENDS.
function(piramelo_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS;EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE piramelo_warnings)
endfunction()

# The emulated PC: screen, font, speaker, keyboard, joysticks, random generator, clock. It knows
# nothing of scripts, traces, files or the game.
piramelo_library(piramelo_machine machine)
# The door from the game to the harness: points and trace records.
piramelo_library(piramelo_port port)
# Files written whole or not at all, through system calls a test can make fail: QZ.SCO for the
# game, the outputs of a run for the harness.
piramelo_library(piramelo_files files)
# Script, trace, recorder, sound log and shots around the machine.
piramelo_library(piramelo_harness harness DEPENDS piramelo_machine piramelo_port piramelo_files
                 EXCLUDE ${PIRAMELO_HARNESS_EXCLUDE})
# libpng stays inside the shots: nothing above the harness reaches it; the frame log's hash,
# likewise.
target_link_libraries(piramelo_harness PRIVATE ${PIRAMELO_PNG} ${PIRAMELO_XXHASH})

# The game in four layers, each above the one before:
#   state   the game state, the tables, the score table        -> machine, port, files
#   actors  ZUMO, the SNAKE, the FRUIT and the tiles' rules    -> state
#   screens title, menu, option screens, bonus and pause screen,
#           high scores                                         -> actors
#   flow    start-up, the main loop, rounds, what follows a turn -> screens
piramelo_library(piramelo_state game/state DEPENDS piramelo_machine piramelo_port piramelo_files)
piramelo_library(piramelo_actors game/actors DEPENDS piramelo_state)
piramelo_library(piramelo_screens game/screens DEPENDS piramelo_actors)
piramelo_library(piramelo_flow game/flow DEPENDS piramelo_screens)
add_library(piramelo_game INTERFACE)
target_link_libraries(piramelo_game INTERFACE piramelo_flow)

# None of those seven sees the JSON, PNG, TOML or SDL headers.
include(${CMAKE_CURRENT_LIST_DIR}/layer_wall.cmake)

# What the window and the page share, without SDL: pacing, key translation, the input feed,
# picture fitting, the speaker's renderer.
piramelo_library(piramelo_backend_support backends/support DEPENDS piramelo_machine
                 piramelo_harness)

# The command lines and the one wiring of options to machine, harness, back end and game.
# (The page's entry point is its executable's; the desktop's run and entry points are in
# app/desktop/, which builds on this and is never included from it.)
piramelo_library(piramelo_app app DEPENDS piramelo_game piramelo_harness
                 EXCLUDE web_main.cpp ${PIRAMELO_APP_EXCLUDE})
