#!/bin/sh
# What a replace keeps of the old file's attributes on Windows, as Wine's
# own attrib shows them: nothing. The new file has what a new file gets
# (archive), whatever the old one had (system), as the Windows
# manual says; and a read-only CALLSCRN.CFG is refused, unchanged.
#   replace_attributes.sh PFXSHIFT.EXE
# PFXSHIFT_EMULATOR names wine, and WINEPREFIX its prefix.
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
attributes() {  # the attribute letters of CALLSCRN.CFG in the scratch folder
  (cd "$scratch" && "$PFXSHIFT_EMULATOR" cmd /c attrib CALLSCRN.CFG) 2>/dev/null |
    tr -d '\r' | sed 's/ *[A-Z]:\\.*$//; s/ //g'
}
expect() {  # expect WHAT GOT WANTED
  if [ "$2" = "$3" ]; then
    echo "PASSED: $1: $2"
  else
    echo "FAILED: $1: '$2', not '$3'"
    failures=$((failures + 1))
  fi
}
printf 'THISCOD 212\r\n' >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/CALLSCRN.CFG"
(cd "$scratch" && "$PFXSHIFT_EMULATOR" cmd /c attrib +s CALLSCRN.CFG) \
  >/dev/null 2>&1
old=$(attributes)
expect "the old file's attributes, set" "$(echo "$old" | grep -c S)" 1
(cd "$scratch" && echo y | "$PFXSHIFT_EMULATOR" "$program" >/dev/null 2>&1)
expect "the status of the replace" "$?" 0
expect "the new file's attributes, after a file of '$old'" "$(attributes)" A

(cd "$scratch" && "$PFXSHIFT_EMULATOR" cmd /c attrib +r CALLSCRN.CFG) \
  >/dev/null 2>&1
before=$(cat "$scratch/CALLSCRN.CFG")
(cd "$scratch" && echo y | "$PFXSHIFT_EMULATOR" "$program" >/dev/null 2>&1)
expect "the status with a read-only file" "$?" 1
expect "the read-only file, unchanged" "$(cat "$scratch/CALLSCRN.CFG")" "$before"
expect "its attributes, kept" "$(attributes)" AR
[ "$failures" = 0 ]
