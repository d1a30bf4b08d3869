#!/bin/sh
# SPDX-License-Identifier: MIT
# Plays a short game in a real window, typed by xdotool, to the high-score table: one landing,
# then every life thrown away off the board, and the name "Ana". Run under xvfb-run:
#   play_and_save.sh PIRAMELO DIR
# In DIR it leaves QZ.SCO, replays/, window.jsonl (the trace), stdout.txt and stderr.txt.
# Exits with piramelo's exit code.
set -u
piramelo=$1
cd "$2"

SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$piramelo" --no-config --trace window.jsonl \
  --max-ms 120000 >stdout.txt 2>stderr.txt &
game=$!

window=$(xdotool search --sync --onlyvisible --name '^Piramelo$' | head -n 1)
xdotool windowfocus "$window"
press() {
  sleep "$1"
  shift
  xdotool key "$@"
}
press 5 space     # leave the title while it waits for the space bar
press 2 Escape    # start a game from the main menu
press 4 space     # go on to the round
press 2 5         # a landing: the first points
press 2 5         # and another
press 2 8         # off the board
press 4 space
press 2 8
press 4 space
press 2 8
press 4 space
press 3 y         # yes, the name goes into the table
press 2 A n a Return
sleep 2
press 0 q         # the main menu: quit
wait "$game"
