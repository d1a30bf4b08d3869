#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints what the page downloads, each file as served and gzipped (as `make serve` and most
# servers send it), and the whole.
set -eu
dir=${1:?usage: web_sizes.sh BUILD-WEB FILE...}
shift
total=0
for f in "$@"; do
  [ -f "$dir/$f" ] || continue
  size=$(gzip -9 -c "$dir/$f" | wc -c)
  total=$((total + size))
  printf '  %-22s %8d bytes, %6d gzipped\n' "$f" "$(wc -c <"$dir/$f")" "$size"
done
printf '  the page downloads %d KB gzipped (goal: under 170 KB)\n' $((total / 1024))
