# SPDX-License-Identifier: MIT
# The metainfo as it is installed, PIRAMELO_METAINFO: the template with the project's page
# (PIRAMELO_URL) and, when PIRAMELO_SCREENSHOT_URL is given, the game's own shots, which the
# build takes headless (data/screenshots.script) and enlarges as the window at 4x shows them
# into screenshots/, for publishing there.
set(PIRAMELO_METAINFO ${CMAKE_BINARY_DIR}/${PIRAMELO_APP_ID}.metainfo.xml)
include(${CMAKE_CURRENT_LIST_DIR}/write_metainfo.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PIRAMELO_METAINFO_IN})

if(PIRAMELO_SHOTS)
  set(shot_dir ${CMAKE_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${shot_dir})
  file(MAKE_DIRECTORY ${shot_dir}/as-drawn)
  list(TRANSFORM PIRAMELO_SHOTS PREPEND ${shot_dir}/as-drawn/ OUTPUT_VARIABLE drawn_files)
  add_custom_command(OUTPUT ${drawn_files}
                     COMMAND piramelo --headless --dir ${shot_dir}/as-drawn
                             --script ${PROJECT_SOURCE_DIR}/data/screenshots.script
                     WORKING_DIRECTORY ${shot_dir}/as-drawn
                     DEPENDS piramelo ${PROJECT_SOURCE_DIR}/data/screenshots.script
                     COMMENT "Taking the metainfo's screenshots headless")
  set(shot_files)
  foreach(shot IN LISTS PIRAMELO_SHOTS)
    add_custom_command(OUTPUT ${shot_dir}/${shot}
                       COMMAND piramelo-enlarge-shot ${shot_dir}/as-drawn/${shot} ${shot_dir}/${shot}
                       DEPENDS piramelo-enlarge-shot ${shot_dir}/as-drawn/${shot})
    list(APPEND shot_files ${shot_dir}/${shot})
  endforeach()
  add_custom_target(piramelo_screenshots ALL DEPENDS ${shot_files})
endif()
