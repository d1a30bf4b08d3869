#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a checker and fails unless it succeeds and reports nothing, not even a hint or a matter
# of style: anything but AppStream's line of success counts.
#   reports_nothing.sh CHECKER ARGUMENTS...
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || exit 1
if printf '%s\n' "$out" | grep -v -x -e '' -e '✔ Validation was successful.' >/dev/null; then
  echo "reports_nothing.sh: $1 reported the lines above" >&2
  exit 1
fi
