# SPDX-License-Identifier: MIT
# Writes PIRAMELO_METAINFO from the template PIRAMELO_METAINFO_IN with PIRAMELO_APP_ID, the
# repository's page (PIRAMELO_URL, as its home page and its code; left out when empty) and,
# when PIRAMELO_SCREENSHOT_URL is given, the screenshots PIRAMELO_SCREENSHOTS (name and caption
# in turn) published there; sets PIRAMELO_SHOTS to the shots' file names. Runs in the build and
# as a script (cmake -D... -P write_metainfo.cmake), which the tests use to write other variants.
# A script starts with the old policies, under which "@NAME@" below would read NAME's value.
cmake_policy(SET CMP0053 NEW)
if(NOT DEFINED PIRAMELO_SCREENSHOTS)
  set(PIRAMELO_SCREENSHOTS title "The title" menu "The main menu" game "A demonstration game")
endif()
set(PIRAMELO_METAINFO_URL "")
if(PIRAMELO_URL)
  set(PIRAMELO_METAINFO_URL "  <url type=\"homepage\">${PIRAMELO_URL}</url>\n"
                            "  <url type=\"vcs-browser\">${PIRAMELO_URL}</url>\n")
  string(JOIN "" PIRAMELO_METAINFO_URL ${PIRAMELO_METAINFO_URL})
endif()

set(PIRAMELO_METAINFO_SCREENSHOTS "")
set(PIRAMELO_SHOTS)
if(PIRAMELO_SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" base "${PIRAMELO_SCREENSHOT_URL}")
  set(PIRAMELO_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(kind "default")
  list(LENGTH PIRAMELO_SCREENSHOTS count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE 0 ${last} 2)
    math(EXPR caption_at "${at} + 1")
    list(GET PIRAMELO_SCREENSHOTS ${at} shot)
    list(GET PIRAMELO_SCREENSHOTS ${caption_at} caption)
    string(APPEND PIRAMELO_METAINFO_SCREENSHOTS
           "    <screenshot type=\"${kind}\">\n"
           "      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"1280\" height=\"960\">${base}/${shot}.png</image>\n"
           "    </screenshot>\n")
    set(kind "extra")
    list(APPEND PIRAMELO_SHOTS ${shot}.png)
  endforeach()
  string(APPEND PIRAMELO_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()

file(READ ${PIRAMELO_METAINFO_IN} metainfo)
string(REPLACE "@PIRAMELO_APP_ID@" "${PIRAMELO_APP_ID}" metainfo "${metainfo}")
string(REPLACE "@PIRAMELO_METAINFO_URL@\n" "${PIRAMELO_METAINFO_URL}" metainfo "${metainfo}")
string(REPLACE "@PIRAMELO_METAINFO_SCREENSHOTS@\n" "${PIRAMELO_METAINFO_SCREENSHOTS}" metainfo
       "${metainfo}")
file(CONFIGURE OUTPUT ${PIRAMELO_METAINFO} CONTENT "${metainfo}" @ONLY)

