#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the installed program in a real window and notes the window's class:
#   installed_start.sh PIRAMELO DIR
# Leaves wm_class.txt (xprop's WM_CLASS line) and stderr.txt in DIR, and lets the run end by
# itself. Exits with piramelo's exit code.
set -u
piramelo=$1
dir=$2
cd "$dir"
# A class of the user's own would win over the program's: the test looks at the program's.
env -u SDL_VIDEO_X11_WMCLASS -u SDL_APP_ID HOME="$dir" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$piramelo" --no-config --dir "$dir" --max-ms 3000 >stdout.txt 2>stderr.txt &
game=$!
window=$(xdotool search --sync --onlyvisible --name '^Piramelo$' | head -n 1)
xprop -id "$window" WM_CLASS >wm_class.txt
wait "$game"
