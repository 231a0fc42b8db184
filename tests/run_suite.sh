#!/bin/sh
# Runs one suite of the black-box test program and passes its output and
# status on, but for a run that passed without running any case, as when
# every case skips on this system: that one ends with status 77, skipped,
# and says so.
#   run_suite.sh BLACKBOX_TEST --gtest_filter=SUITE.*
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" = 0 ] && grep -q '^\[  PASSED  \] 0 tests' "$output"; then
  echo "SKIPPED: no case of this suite applies here"
  exit 77
fi
exit "$status"
