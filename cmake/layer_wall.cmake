# SPDX-License-Identifier: MIT
# The wall: the layers that the harness stands beside or above (the machine, the port, the
# files and the game's four) see none of the JSON, PNG, TOML or SDL headers. Those sit in
# /usr/include, which every compile searches, so each walled library searches first a folder of
# stand-ins, one for every header of those libraries, each an #error that names who may use it.
# tests/CMakeLists.txt checks the wall (tests/wall_check.cmake).
set(PIRAMELO_WALL ${CMAKE_BINARY_DIR}/include-wall)

# A stand-in for each header under /usr/include that matches one of the globs.
function(piramelo_wall_off owner)
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE headers RELATIVE /usr/include /usr/include/${pattern})
    foreach(header IN LISTS headers)
      set(text "#error \"${header} is ${owner}'s: this layer may not include it (docs/architecture.md)\"\n")
      set(standIn ${PIRAMELO_WALL}/${header})
      if(EXISTS ${standIn})
        file(READ ${standIn} old)
        if(old STREQUAL text)
          continue()
        endif()
      endif()
      file(WRITE ${standIn} "${text}")
    endforeach()
  endforeach()
endfunction()

piramelo_wall_off("the tests' checks of the trace" nlohmann/*)
piramelo_wall_off("the harness's shots and the icon maker" png*.h libpng*/*)
piramelo_wall_off("the desktop's settings file" toml++/*)
piramelo_wall_off("the window" SDL2/*)

# Each walled library, with its folder under src/, as the check reads them.
set(PIRAMELO_WALLED
    piramelo_machine:machine
    piramelo_port:port
    piramelo_files:files
    piramelo_state:game/state
    piramelo_actors:game/actors
    piramelo_screens:game/screens
    piramelo_flow:game/flow)
foreach(entry IN LISTS PIRAMELO_WALLED)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 library)
  target_include_directories(${library} BEFORE PRIVATE ${PIRAMELO_WALL})
endforeach()
