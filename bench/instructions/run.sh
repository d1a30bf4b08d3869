#!/bin/sh
# SPDX-License-Identifier: MIT
# Instructions the program takes as a whole process, counted by valgrind's callgrind: exact and
# the same from run to run (unlike the wall-clock figures), each printed beside its goal.
#
#   run.sh PIRAMELO
#
# An unattended virtual hour, untraced and traced (the trace into memory where there is one);
# an hour of a high round, rounds 31 and up in test mode, scripted below; and the start to the
# end of the title's wait. Fails when a goal is missed.
set -eu
program=${1:?usage: run.sh PIRAMELO}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "  skipped: no valgrind (install the Debian package valgrind)"
  exit 0
fi
dir=$(mktemp -d)
memory=$dir
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=$(mktemp -d /dev/shm/piramelo-bench.XXXXXX); fi
trap 'rm -rf "$dir" "$memory"' EXIT

# Test mode from the menu, a game, the next-round key at each of the first 30 turns (round 31),
# then a life added every tenth turn, so ZUMO, who never moves, plays round 31 for the hour;
# every pause goes on at once.
high_rounds() {
  echo "# Round 31 and on in test mode for an hour: made by bench/instructions/run.sh"
  echo "on menu key t esc"
  i=1
  while [ "$i" -le 30 ]; do echo "on turn $i key r"; i=$((i + 1)); done
  i=40
  while [ "$i" -le 30000 ]; do echo "on turn $i key p"; i=$((i + 10)); done
  i=1
  while [ "$i" -le 2000 ]; do echo "on pause $i key space"; i=$((i + 1)); done
}
high_rounds >"$dir/high.script"
echo "on menu quit" >"$dir/menu.script"

failed=0
# count WHAT GOAL_MILLIONS ARGS...: one run under callgrind, its count beside the goal.
count() {
  what=$1
  goal=$2
  shift 2
  if ! valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$dir/valgrind.log" \
    "$program" --headless --dir "$dir" "$@" >"$dir/out.log" 2>&1; then
    echo "  $what: the program failed:" && cat "$dir/out.log" "$dir/valgrind.log"
    failed=1
    return
  fi
  n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/valgrind.log")
  verdict=$(awk -v n="$n" -v g="$goal" 'BEGIN { print (n < g * 1e6) ? "PASS" : "FAIL" }')
  [ "$verdict" = PASS ] || failed=1
  printf '  %-52s %9.2f M instructions   goal < %s M   %s\n' "$what" \
    "$(awk -v n="$n" 'BEGIN { print n / 1e6 }')" "$goal" "$verdict"
}

count "start to the end of the title's wait" 3 --script "$dir/menu.script"
count "virtual hour, unattended, untraced" 80
count "the same hour, traced (into memory)" 100 --trace "$memory/t.jsonl"
count "virtual hour of round 31 and up, untraced" 250 --script "$dir/high.script"
exit $failed
