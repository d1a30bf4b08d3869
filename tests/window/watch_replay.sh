#!/bin/sh
# SPDX-License-Identifier: MIT
# Watches a replay in a real window and drives the viewer's keys with xdotool. Run under
# xvfb-run:
#   watch_replay.sh PIRAMELO DIR REPLAY
# In DIR it leaves titles.txt (the window's title after each step), stdout.txt and stderr.txt.
# Exits with piramelo's exit code.
set -u
piramelo=$1
cd "$2"

SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$piramelo" --no-config --watch "$3" \
  >stdout.txt 2>stderr.txt &
game=$!

window=$(xdotool search --sync --onlyvisible --name '^Piramelo - watching' | head -n 1)
xdotool windowfocus "$window"
title() {
  sleep 0.5
  xdotool getwindowname "$window" >>titles.txt
}
sleep 1
title
xdotool key Right Right Right Right Right
title
xdotool key Left
title
xdotool key space
title
xdotool key space
title
xdotool key Escape
wait "$game"
