#!/bin/sh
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
if [ "$mode" = report ]; then
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null
  xdotool key space
else
  kill -INT "$game"
fi

i=0
while kill -0 "$game" 2>/dev/null && [ "$i" -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
if kill -0 "$game" 2>/dev/null; then
  kill -KILL "$game"
  wait "$game"
  exit 124
fi
wait "$game"
