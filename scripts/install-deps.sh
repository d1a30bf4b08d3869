#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the build needs, and only those that are missing.
# As root it calls apt-get itself, otherwise through sudo; it prints every command it runs.
set -eu

packages="cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev libtomlplusplus-dev libxxhash-dev appstream desktop-file-utils mandoc xvfb xauth xdotool x11-utils ccache"
if [ "$#" -gt 0 ]; then packages="$packages $*"; fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "Piramelo needs these packages; please install them with your package manager:" >&2
  echo " $missing" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
run() { echo "+ $*"; "$@"; }
# Another package manager at work (an update running on its own, say) holds the lock: wait for
# it, up to ten minutes, instead of giving up at once.
wait_for_lock="-o DPkg::Lock::Timeout=600"
run $sudo apt-get $wait_for_lock update
run $sudo env DEBIAN_FRONTEND=noninteractive apt-get $wait_for_lock install -y \
  --no-install-recommends $missing
