#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the program as the desktop's menu entry does, in a real window, with HOME in DIR:
#   desktop_start.sh PIRAMELO DIR MAX_MS ARGUMENTS...
# Takes a screenshot (F12) and notes the window's title just after it, switches to full screen
# (F11) and mutes (F9), and lets the run end at MAX_MS. Leaves title.txt (the title after the
# shot), icon.txt (the window's icon property), stdout.txt and stderr.txt in DIR/cwd, which is
# the folder it starts the program in. Exits with piramelo's exit code.
set -u
piramelo=$1
dir=$2
max_ms=$3
shift 3
mkdir -p "$dir/home" "$dir/cwd"
cd "$dir/cwd"

env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$dir/home" SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 "$piramelo" "$@" --max-ms "$max_ms" >../stdout.txt 2>../stderr.txt &
game=$!

window=$(xdotool search --sync --onlyvisible --name '^Piramelo$' | head -n 1)
xdotool windowfocus "$window"
xprop -id "$window" _NET_WM_ICON | head -c 200 >../icon.txt
sleep 2
xdotool key F12
sleep 0.5
xdotool getwindowname "$window" >../title.txt
xdotool key F11
sleep 0.5
xdotool key F9
wait "$game"
