#!/bin/sh
# The answer to the overwrite question typed at the keyboard, as a Sysop
# types it: LAUNCH.EXE puts the keys and Enter into the BIOS keyboard
# buffer, and PFXSHIFT.EXE reads them from the console under DOSBox. A read
# of one byte at a time would wait there for good, so every run is bounded.
#   typed_answers.sh PFXSHIFT.EXE HOST_PFXSHIFT SOURCE_DIR
set -u
. "$(dirname "$0")/common.sh"
program=$(absolute "$1")
host=$(absolute "$2")
source=$(cd "$3" && pwd)

printf 'THISCOD 212\r\n' >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/old.CFG"
host_config "$scratch/PREFIXES.TXT" "$host" "$source" >"$scratch/new.CFG"

# keys typed (Enter follows; ^C a Ctrl-C) | status | standard output after
# the question | CALLSCRN.CFG after. A Ctrl-C ends the run as on MS-DOS,
# where DOS breaks the read, though DOSBox hands it over in the line. It is
# typed at the question itself, the program's first read of standard
# input: a real DOS, whose BREAK checking finds a Ctrl-C in the keyboard's
# buffer at any call, would find one typed before long before that. There
# it finds this one as that read begins: MS-DOS then writes its own ^C and
# a line end to standard output, as it does for a Ctrl-C outside a console
# read; the FreeDOS kernel and DOSBox's DOS write none.
cases="
y|0|$done_line|new
n|0|$aborted|old
|0|$aborted|old
^C|130||old
"
number=0
while IFS='|' read -r keys expected_status out after; do
  [ -n "$expected_status" ] || continue
  at_read=
  if [ "$keys" = '^C' ]; then
    at_read=1
    [ "${PFXSHIFT_DOS_KERNEL:-}" = msdos ] && out='^C\r\n'
  fi
  number=$((number + 1))
  dir=$scratch/case$number
  mkdir "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  cp "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
  (cd "$dir" && PFXSHIFT_DOS_KEYS=$keys PFXSHIFT_DOS_KEYS_AT_READ=$at_read \
    PFXSHIFT_DOS_TIMEOUT=20 \
    "$runner" "$program" >"$scratch/out$number" 2>/dev/null)
  status=$?
  ok=1
  printf "$question$out" >"$scratch/expected$number"
  if ! cmp -s "$scratch/expected$number" "$scratch/out$number"; then
    echo "'$keys': standard output differs; expected, then got:"
    od -c "$scratch/expected$number" | tail -3
    od -c "$scratch/out$number" | tail -3
    ok=0
  fi
  [ "$status" = "$expected_status" ] ||
    { echo "'$keys': status $status, not $expected_status"; ok=0; }
  sed -f "$source/tests/mask_time_stamp.sed" "$dir/CALLSCRN.CFG" >"$dir/after"
  cmp -s "$dir/after" "$scratch/$after.CFG" ||
    { echo "'$keys': CALLSCRN.CFG is not the $after one"; ok=0; }
  verdict "'$keys' typed" $ok
done <<TABLE
$cases
TABLE
finish
