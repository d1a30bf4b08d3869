#!/bin/sh
# SPDX-License-Identifier: MIT
# Plays a short game in a real window, typed by xdotool, and records it. Run under xvfb-run:
#   play_in_window.sh PIRAMELO DIR MAX_MS
# In DIR it leaves rec.script (the recording), window.jsonl (the trace), stdout.txt and
# stderr.txt, and whatever screenshot F12 wrote. Exits with piramelo's exit code.
#
# The keys are sent at wall-clock moments, so where they land in the game depends on the
# machine's speed; the recording says exactly where they did, which is all a replay needs.
set -u
piramelo=$1
cd "$2"
max_ms=$3

# The sound goes nowhere; a sanitizer build must not fail on the X libraries' own leaks.
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$piramelo" --no-config --record rec.script \
  --trace window.jsonl --max-ms "$max_ms" >stdout.txt 2>stderr.txt &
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
press 2 F12       # a screenshot of the pause screen before the first round
press 1 space     # go on to the round
press 3 8         # jumps: the main row and the keypad, Num Lock or not
press 0.7 KP_7
press 0.7 4
press 0.7 KP_5
press 0.7 KP_Up

wait "$game"
