#!/usr/bin/env bash
# Fails when a program in the programs' folder holds code of the test libraries or of a test
# double: what a school installs must be only the course.
#   shipped_programs_test.sh NM PROGRAMS_DIR TEST_LIBRARY...
set -euo pipefail
nm=$1
programs=$2
shift 2

# What the test libraries define for good: functions and data of their own, not the inline and
# template code that any program may share with them.
own_symbols=$(for library in "$@"; do
  "$nm" --defined-only "$library" | awk '$2 ~ /^[TDRB]$/ { print $3 }'
done | sort -u)
[ -n "$own_symbols" ] || { echo "no symbols read from the test libraries: $*"; exit 2; }

# The test doubles by name, inline parts and signals included.
doubles='TestConsole|ProgramWaiting|RecordingLauncher|FaultInjectingFileSystem|ProgramHarness|PtyProgram|PtySession|PtyChild|XtermLikeCapabilities'

status=0
checked=0
for program in "$programs"/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  checked=$((checked + 1))
  shared=$(comm -12 <(echo "$own_symbols") <("$nm" --defined-only "$program" | awk '{ print $3 }' | sort -u))
  named=$("$nm" -C "$program" | grep -E "$doubles" || true)
  if [ -n "$shared" ] || [ -n "$named" ]; then
    echo "$(basename "$program") holds test code:"
    { echo "$shared"; echo "$named"; } | sed "/^$/d" | head -8
    status=1
  fi
done
[ "$checked" -gt 0 ] || { echo "no programs in $programs"; exit 2; }
exit $status
