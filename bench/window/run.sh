#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a benchmark that needs a window: on the desktop when there is one, otherwise on a virtual
# X server. Without either it runs with no display, and the benchmark skips its window figures
# with a message. The sound goes to SDL's dummy device unless SDL_AUDIODRIVER says otherwise;
# it paces itself as a sound card would.
set -eu
bench=${1:?usage: run.sh BENCHMARK [ARGS...]}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
