#!/bin/sh
# Runs the window's figures (idle, pacing, input): on the desktop when there is one, otherwise
# on a virtual X server. The sound goes to SDL's dummy device unless SDL_AUDIODRIVER says
# otherwise; it paces itself as a sound card would.
set -eu
bench=${1:?usage: run.sh PIRAMELO-WINDOW-BENCH}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bench"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window figures: no display, and no xvfb-run to make one (install xvfb and xauth)" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bench"
