# The metainfo as it is installed, PIRAMELO_METAINFO: the template with the project's page
# (PIRAMELO_URL) and, when PIRAMELO_SCREENSHOT_URL is given, the game's own shots, which the
# build takes headless (data/screenshots.script) into screenshots/ for publishing there.
set(PIRAMELO_METAINFO ${CMAKE_BINARY_DIR}/${PIRAMELO_APP_ID}.metainfo.xml)
include(${CMAKE_CURRENT_LIST_DIR}/write_metainfo.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PIRAMELO_METAINFO_IN})

if(PIRAMELO_SHOTS)
  set(shot_dir ${CMAKE_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${shot_dir})
  list(TRANSFORM PIRAMELO_SHOTS PREPEND ${shot_dir}/ OUTPUT_VARIABLE shot_files)
  add_custom_command(OUTPUT ${shot_files}
                     COMMAND piramelo --headless --dir ${shot_dir}
                             --script ${PROJECT_SOURCE_DIR}/data/screenshots.script
                     WORKING_DIRECTORY ${shot_dir}
                     DEPENDS piramelo ${PROJECT_SOURCE_DIR}/data/screenshots.script
                     COMMENT "Taking the metainfo's screenshots headless")
  add_custom_target(piramelo_screenshots ALL DEPENDS ${shot_files})
endif()
