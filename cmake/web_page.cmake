# SPDX-License-Identifier: MIT
# The page's own files beyond the game: its sources as sent, its icons, its service worker and the
# compressed copies that make serve sends. Included by web.cmake once the page's sources are named.

# The page's own files as the build sends them: the scripts shortened by terser as piramelo.js is
# (some 5 KB less gzipped; the names the scripts share are the window's properties, which stay
# whole, and each keeps its licence line), the rest copied as they are. web/ keeps the sources as
# they are read.
foreach(page IN LISTS PIRAMELO_PAGE_SOURCES)
  if(PIRAMELO_TERSER AND page MATCHES "[.]js$")
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}
                       COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${PIRAMELO_TERSER}
                               ${PROJECT_SOURCE_DIR}/web/${page} --compress --mangle
                               --comments /SPDX-License-Identifier/ -o ${CMAKE_BINARY_DIR}/${page}
                       DEPENDS ${PROJECT_SOURCE_DIR}/web/${page} ${CMAKE_CURRENT_LIST_FILE}
                       COMMENT "Shortening ${page}")
  else()
    configure_file(${PROJECT_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
  endif()
endforeach()

# The page's icons are ZUMO as the desktop's are, drawn by the desktop build's icon maker (make
# web builds it and names it here): the browser's tab, the home screen, the installed app.
set(PIRAMELO_ICON_TOOL "" CACHE FILEPATH "the desktop build's piramelo-icons")
if(NOT PIRAMELO_ICON_TOOL)
  message(FATAL_ERROR "the page's icons need the desktop's icon maker: build the page with "
                      "`make web`, or give -DPIRAMELO_ICON_TOOL=build/piramelo-icons")
endif()
set(PIRAMELO_PAGE_ICON_SIZES 32 192 512)
set(PIRAMELO_PAGE_ICONS)
set(PIRAMELO_PAGE_ICON_COPIES)
foreach(size IN LISTS PIRAMELO_PAGE_ICON_SIZES)
  list(APPEND PIRAMELO_PAGE_ICONS icons/piramelo-${size}.png)
  list(APPEND PIRAMELO_PAGE_ICON_COPIES COMMAND ${CMAKE_COMMAND} -E copy
       ${CMAKE_BINARY_DIR}/icon-maker/${size}x${size}/apps/piramelo.png
       ${CMAKE_BINARY_DIR}/icons/piramelo-${size}.png)
endforeach()
list(TRANSFORM PIRAMELO_PAGE_ICONS PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE PIRAMELO_ICON_FILES)
add_custom_command(OUTPUT ${PIRAMELO_ICON_FILES}
                   COMMAND ${PIRAMELO_ICON_TOOL} ${CMAKE_BINARY_DIR}/icon-maker
                           ${PIRAMELO_PAGE_ICON_SIZES}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
                   ${PIRAMELO_PAGE_ICON_COPIES}
                   DEPENDS ${PIRAMELO_ICON_TOOL}
                   COMMENT "Drawing the page's icons from ZUMO's sprite")

# Last, the service worker that keeps these files for offline starts, with the build's hash in
# it, and each file compressed beside itself (FILE.gz, FILE.br) for make serve.
find_program(PIRAMELO_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(PIRAMELO_BROTLI brotli NO_CMAKE_FIND_ROOT_PATH)
find_program(PIRAMELO_ZOPFLI zopfli NO_CMAKE_FIND_ROOT_PATH)
set(PIRAMELO_PAGE_FILES ${PIRAMELO_PAGE_SOURCES} piramelo.js piramelo.wasm ${PIRAMELO_PAGE_ICONS})
set(PIRAMELO_PACK_OPTIONS --template ${PROJECT_SOURCE_DIR}/web/sw.js)
if(PIRAMELO_BROTLI)
  list(APPEND PIRAMELO_PACK_OPTIONS --brotli ${PIRAMELO_BROTLI})
endif()
if(PIRAMELO_ZOPFLI)
  list(APPEND PIRAMELO_PACK_OPTIONS --zopfli ${PIRAMELO_ZOPFLI})
endif()
list(TRANSFORM PIRAMELO_PAGE_SOURCES PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE PIRAMELO_COPIES)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
                   COMMAND ${PIRAMELO_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/pack_page.py
                           ${PIRAMELO_PACK_OPTIONS} ${CMAKE_BINARY_DIR} ${PIRAMELO_PAGE_FILES}
                   DEPENDS piramelo ${PIRAMELO_COPIES} ${PIRAMELO_ICON_FILES}
                           ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/scripts/pack_page.py
                   COMMENT "Packing the page: its service worker and compressed files")
add_custom_target(piramelo_page ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
