#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts a game in a window, records it, and takes the focus away and gives it back. Run under
# xvfb-run:
#   focus_pause.sh PIRAMELO DIR MAX_MS
# Takes a screenshot (F12) just before the focus goes to another window and one just after it
# comes back, three seconds later; the screenshots' lines on standard output give the virtual
# time of each. Then a screenshot of the picture as shown (Shift+F12), and F9, whose title
# it notes. Leaves stdout.txt, stderr.txt, wall.txt (the wall-clock times of the first two
# shots, in nanoseconds), title.txt, rec.script, window.jsonl and the shots in DIR. Exits with piramelo's exit code.
set -u
piramelo=$1
cd "$2"
max_ms=$3

SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$piramelo" --no-config --max-ms "$max_ms" \
  --record rec.script --trace window.jsonl >stdout.txt 2>stderr.txt &
game=$!

window=$(xdotool search --sync --onlyvisible --name '^Piramelo$' | head -n 1)
xdotool windowfocus "$window"
sleep 3
xdotool key space   # from the title to the menu, and a game
sleep 1
xdotool key Escape
sleep 1.5
xdotool key F12
date +%s%N >wall.txt
sleep 0.5
xmessage -geometry +0+0 "elsewhere" &
other=$!
away=$(xdotool search --sync --onlyvisible --name '^xmessage$' | head -n 1)
xdotool windowfocus "$away"
sleep 3
xdotool windowfocus "$window"
sleep 0.5
xdotool key F12
date +%s%N >>wall.txt
kill "$other"
sleep 0.5
xdotool key shift+F12
sleep 0.5
xdotool key F9
sleep 0.5
xdotool getwindowname "$window" >title.txt
wait "$game"
