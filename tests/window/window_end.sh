#!/bin/sh
# SPDX-License-Identifier: MIT
# Ends a game in a real window in one of two ways, under xvfb-run:
#   window_end.sh PIRAMELO DIR report   DIR holds a bad QZ.SCO: the error report must stay up
#                                       (held.txt is written when the window is still there
#                                       after three seconds), then a key ends the program
#   window_end.sh PIRAMELO DIR signal   Ctrl+C (SIGINT) at the title ends the program
# Leaves stdout.txt and stderr.txt in DIR and exits with piramelo's exit code (124 when it had
# to be killed).
set -u
piramelo=$1
cd "$2"
mode=$3

SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$piramelo" >stdout.txt 2>stderr.txt &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Piramelo$' | head -n 1)
sleep 3
if kill -0 "$game" 2>/dev/null; then echo held >held.txt; fi
# Waits up to $1 tenths of a second for the game to end.
wait_for_end() {
  i=0
  while kill -0 "$game" 2>/dev/null && [ "$i" -lt "$1" ]; do
    sleep 0.1
    i=$((i + 1))
  done
}
if [ "$mode" = report ]; then
  # Without a window manager a key can miss the window while it is still taking the focus on a
  # loaded machine; the report ends at the first key that arrives, so the key is pressed again
  # until one does.
  tries=0
  while kill -0 "$game" 2>/dev/null && [ "$tries" -lt 10 ]; do
    [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null
    xdotool key space
    wait_for_end 10
    tries=$((tries + 1))
  done
else
  kill -INT "$game"
fi

wait_for_end 100
if kill -0 "$game" 2>/dev/null; then
  kill -KILL "$game"
  wait "$game"
  exit 124
fi
wait "$game"
