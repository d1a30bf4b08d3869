# SPDX-License-Identifier: MIT
# PIRAMELO_VERSION and PIRAMELO_RELEASE_DATE (YYYY-MM-DD): the newest release of the metainfo,
# the first <release> it lists. Read before project(), which takes the version.
set(PIRAMELO_METAINFO_IN ${CMAKE_CURRENT_LIST_DIR}/../data/io.github.piramelo.piramelo.metainfo.xml.in)
file(STRINGS ${PIRAMELO_METAINFO_IN} newest_release REGEX "<release " LIMIT_COUNT 1)
if(NOT newest_release MATCHES "version=\"([0-9.]+)\" date=\"([0-9]+-[0-9]+-[0-9]+)\"")
  message(FATAL_ERROR "${PIRAMELO_METAINFO_IN}: no <release version=\"X.Y\" date=\"YYYY-MM-DD\">")
endif()
set(PIRAMELO_VERSION ${CMAKE_MATCH_1})
set(PIRAMELO_RELEASE_DATE ${CMAKE_MATCH_2})
