#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every fuzz target for SECONDS, from its seed corpus in fuzz/corpus/ and the inputs found
# by earlier runs (kept in BUILD/corpus/, so the repository's seeds stay small). Prints each
# target's executions; a crash, a hang or a sanitizer report stops with the failing input in
# BUILD/artifacts/.
#   sh fuzz/run.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
cd "$(dirname "$0")/.."

# Scratch files of the score file fuzzer go to memory where it can: its saves flush to disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run() {
  target=$1
  seeds=$2
  dict=$3
  mkdir -p "$build/corpus/$seeds" "$build/artifacts"
  log="$build/$target.log"
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 $dict -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$build/corpus/$seeds" "fuzz/corpus/$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target FAILED; the input is in $build/artifacts/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target: $runs executions in $seconds s, corpus $(ls "$build/corpus/$seeds" | wc -l) inputs"
}

run score_file_fuzzer score ""
run script_fuzzer script "-dict=fuzz/script.dict"
run command_line_fuzzer command_line "-dict=fuzz/command_line.dict"
run settings_fuzzer settings "-dict=fuzz/settings.dict"
run replay_fuzzer replay "-dict=fuzz/replay.dict"
