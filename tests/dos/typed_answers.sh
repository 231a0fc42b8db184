#!/bin/sh
# The answer to the overwrite question typed at the keyboard, as a Sysop
# types it: LAUNCH.EXE puts the keys and Enter into the BIOS keyboard
# buffer, and PFXSHIFT.EXE reads them from the console, under DOSBox or
# the DOS that PFXSHIFT_DOS_RUN runs. A read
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

# keys typed ahead, before the question shows (Enter follows each; none:
# nothing typed ahead) | keys typed at the question | status | standard
# output after the question | CALLSCRN.CFG after. The answer is typed at
# the program's first read of standard input, as the Sysop types at the
# question; a y typed ahead of it, while the input is still read, must
# never replace the file: the program drops it. A Ctrl-C ends the run as
# on MS-DOS, where DOS breaks the read, though DOSBox hands it over in the
# line. A real DOS, whose BREAK checking finds a Ctrl-C in the keyboard's
# buffer at any call, finds this one as that read begins: MS-DOS then
# writes its own ^C and a line end to standard output, as it does for a
# Ctrl-C outside a console read; the FreeDOS kernel and DOSBox's DOS write
# none.
cases="
|y|0|$done_line|new
|n|0|$aborted|old
||0|$aborted|old
|^C|130||old
y|n|0|$aborted|old
y||0|$aborted|old
"
number=0
while IFS='|' read -r ahead keys expected_status out after; do
  [ -n "$expected_status" ] || continue
  if [ "$keys" = '^C' ] && [ "${PFXSHIFT_DOS_KERNEL:-}" = msdos ]; then
    out='^C\r\n'
  fi
  name="'$keys'"
  [ -n "$ahead" ] && name="'$keys' after '$ahead' typed ahead"
  number=$((number + 1))
  dir=$scratch/case$number
  mkdir "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  cp "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
  (cd "$dir" && PFXSHIFT_DOS_KEYS=$keys PFXSHIFT_DOS_KEYS_AT_READ=1 \
    PFXSHIFT_DOS_KEYS_AHEAD=$ahead PFXSHIFT_DOS_TIMEOUT=20 \
    "$runner" "$program" >"$scratch/out$number" 2>/dev/null)
  status=$?
  ok=1
  printf "$question$out" >"$scratch/expected$number"
  if ! cmp -s "$scratch/expected$number" "$scratch/out$number"; then
    echo "$name: standard output differs; expected, then got:"
    od -c "$scratch/expected$number" | tail -3
    od -c "$scratch/out$number" | tail -3
    ok=0
  fi
  [ "$status" = "$expected_status" ] ||
    { echo "$name: status $status, not $expected_status"; ok=0; }
  sed -f "$source/tests/mask_time_stamp.sed" "$dir/CALLSCRN.CFG" >"$dir/after"
  cmp -s "$dir/after" "$scratch/$after.CFG" ||
    { echo "$name: CALLSCRN.CFG is not the $after one"; ok=0; }
  verdict "$name typed" $ok
done <<TABLE
$cases
TABLE
finish
