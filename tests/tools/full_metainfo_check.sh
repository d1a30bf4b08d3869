#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the metainfo as a build given the project's page and a screenshot address writes it,
# and checks it as strictly as the plain one:
#   full_metainfo_check.sh CMAKE WRITE_METAINFO_CMAKE TEMPLATE OUT APP_ID
set -eu
"$1" -DPIRAMELO_METAINFO_IN="$3" -DPIRAMELO_METAINFO="$4" -DPIRAMELO_APP_ID="$5" \
  -DPIRAMELO_URL=https://example.org/piramelo \
  -DPIRAMELO_SCREENSHOT_URL=https://example.org/piramelo/shots/ -P "$2"
grep -q '<url type="homepage">https://example.org/piramelo</url>' "$4"
grep -q '>https://example.org/piramelo/shots/title.png</image>' "$4"
sh "$(dirname "$0")/reports_nothing.sh" appstreamcli validate --pedantic --no-net "$4"
