#!/bin/sh
# Runs one suite of the black-box test program and passes its output and
# status on. A case skipped because it is not for the system under test
# is listed and passes; but a case that this machine cannot run, or a
# run that passed without running any case, ends with status 77, skipped,
# saying which.
#   run_suite.sh BLACKBOX_TEST --gtest_filter=SUITE.*
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output"
[ "$status" = 0 ] || exit "$status"
# gtest prints a skipped case's message on the line after "Skipped", and
# the case's name on the "[  SKIPPED ]" line after that.
awk '/: Skipped$/ { getline why; reason = why }
     /^\[  SKIPPED \] / && reason != "" { print $4 ": " reason; reason = "" }' \
  "$output" >"$output.skipped"
if grep -q ': cannot run here: ' "$output.skipped"; then
  echo "SKIPPED: cases that cannot run on this machine:"
  grep ': cannot run here: ' "$output.skipped"
  rm -f "$output.skipped"
  exit 77
fi
if [ -s "$output.skipped" ]; then
  echo "Cases that are not for this system:"
  cat "$output.skipped"
fi
rm -f "$output.skipped"
if grep -q '^\[  PASSED  \] 0 tests' "$output"; then
  echo "SKIPPED: no case of this suite applies here"
  exit 77
fi
exit 0
