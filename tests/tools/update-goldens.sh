#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the golden files of the headless tests anew from the program given (build/piramelo
# by default). Run it only after a change that is meant to alter what the game shows or does,
# and look at the new shots before committing them.
set -eu
binary=$(realpath "${1:-build/piramelo}")
here=$(cd "$(dirname "$0")/../headless" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
printf 'on title shot title.png\non title quit\n' > title.script
"$binary" --headless --script title.script
cp title.png "$here/golden/title.png"

"$binary" --headless --script "$here/scripts/player_game.script" --trace player_game.jsonl
cp player_game.jsonl "$here/golden/player_game.jsonl"
cp menu.png "$here/golden/menu_after_save.png"

# In a directory of its own: the name saved above would change the menu.
mkdir demonstration && cd demonstration
"$binary" --headless --script "$here/scripts/demonstration.script" --trace demonstration.jsonl
cp demonstration.jsonl "$here/golden/demonstration.jsonl"
cd ..

# The golden tour: each tests/headless/tour/NAME.script in a directory of its own, with its
# NAME.args and NAME.QZ.SCO, gives NAME.frames, NAME.sound.csv and NAME.trace.jsonl.
mkdir -p "$here/golden/tour"
for script in "$here"/tour/*.script; do
  name=$(basename "$script" .script)
  mkdir "tour-$name" && cd "tour-$name"
  [ -f "$here/tour/$name.QZ.SCO" ] && cp "$here/tour/$name.QZ.SCO" QZ.SCO
  args=""
  [ -f "$here/tour/$name.args" ] && args=$(cat "$here/tour/$name.args")
  # shellcheck disable=SC2086 # the args file holds words
  "$binary" --headless --script "$script" --dir . $args --frame-log "$name.frames" \
    --sound-log "$name.sound.csv" --trace "$name.trace.jsonl" || [ $? -eq 1 ]
  cp "$name.frames" "$name.sound.csv" "$name.trace.jsonl" "$here/golden/tour/"
  cd ..
done
echo "goldens written to $here/golden"
