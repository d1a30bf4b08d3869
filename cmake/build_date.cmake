# SPDX-License-Identifier: MIT
# PIRAMELO_BUILD_DATE (YYYY-MM-DD), the manual page's date, the same on every build of the same
# sources: SOURCE_DATE_EPOCH when set (Debian's tools set it from the changelog; CMake's
# TIMESTAMP reads it), else the date of the last commit, else the newest release's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP PIRAMELO_BUILD_DATE "%Y-%m-%d" UTC)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          git -C ${PROJECT_SOURCE_DIR} log -1 --format=%cd --date=format-local:%Y-%m-%d
                  OUTPUT_VARIABLE PIRAMELO_BUILD_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT PIRAMELO_BUILD_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
    set(PIRAMELO_BUILD_DATE ${PIRAMELO_RELEASE_DATE})
  endif()
endif()
