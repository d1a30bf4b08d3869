#!/bin/sh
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
echo "goldens written to $here/golden"
