#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian package into this machine, starts the installed game headless (and in a
# window under a virtual X server when there is one), and removes the package again, checking
# that none of its files is left. For CI, which runs as root on a machine of its own:
#   sh scripts/test-deb.sh build-deb/piramelo_VERSION_ARCH.deb
set -eu
deb=$1
if dpkg-query -W -f='${Status}' piramelo 2>/dev/null | grep -q "install ok installed"; then
  echo "test-deb.sh: piramelo is installed already; not touching it" >&2
  exit 1
fi
scratch=$(mktemp -d)
# A failed check still takes the package away again.
installed=""
cleanup() {
  [ -z "$installed" ] || dpkg -r piramelo >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
run() { echo "+ $*" >&2; "$@"; }

run dpkg -i "$deb"
installed=yes
dpkg-query -L piramelo >"$scratch/files.txt"
run /usr/games/piramelo --version | grep -qx "piramelo $(dpkg-query -W -f='${Version}' piramelo)"
mkdir "$scratch/home" "$scratch/scores"
# The menu left alone starts a demonstration game; 200 of its turns are enough.
printf 'on turn 200 quit\n' >"$scratch/game.script"
run env HOME="$scratch/home" /usr/games/piramelo --headless --dir "$scratch/scores" \
  --script "$scratch/game.script" --trace "$scratch/trace.jsonl"
grep -q '"ev":"turn"' "$scratch/trace.jsonl"
[ -s "$scratch/scores/QZ.SCO" ]
if command -v xvfb-run >/dev/null 2>&1; then
  # The installed program hands a windowed run over to its window in /usr/libexec.
  run env HOME="$scratch/home" SDL_AUDIODRIVER=dummy xvfb-run -a /usr/games/piramelo \
    --no-config --dir "$scratch/scores" --max-ms 2000
fi
run dpkg -r piramelo
installed=""
left=""
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then left="$left $path"; fi
done <"$scratch/files.txt"
if [ -n "$left" ]; then
  echo "test-deb.sh: left behind after dpkg -r:$left" >&2
  exit 1
fi
[ ! -e /usr/libexec/piramelo ] || { echo "test-deb.sh: /usr/libexec/piramelo is left" >&2; exit 1; }
echo "test-deb.sh: installed, started and removed cleanly"
