#!/bin/sh
# PFXSHIFT.EXE on an older processor. Neither DOSBox nor QEMU emulates
# anything older than a 386, so these are builds whose start-up takes the
# FLAGS values that an 8086, a 286 and a 386 give back in place of the
# processor's own: the first two must say that a 386 is needed, end with
# status 1 and touch no file; the third must run as usual.
#   older_processor.sh PFX8086.EXE PFX286.EXE PFX386.EXE
set -u
. "$(dirname "$0")/common.sh"

printf 'THISCOD 212\r\nBADNUM 5551234\r\n' >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/old.CFG"
printf 'PFXSHIFT needs a 386 or later processor.\r\n' >"$scratch/refusal"
printf 'Translated file (CALLSCRN.CFG) has been generated.\r\n' >"$scratch/done"

# run NAME PROGRAM: runs it in a directory of its own that holds the input
# and an old CALLSCRN.CFG.
run() {
  dir=$scratch/$1
  mkdir "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  cp "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
  program=$(absolute "$2")
  (cd "$dir" && echo y | "$runner" "$program" >"$scratch/$1.out" \
    2>"$scratch/$1.err")
  status=$?
}


for processor in 8086 286; do
  program=$1
  shift
  run "$processor" "$program"
  ok=1
  [ "$status" = 1 ] || { echo "$processor: status $status, not 1"; ok=0; }
  [ -s "$scratch/$processor.out" ] &&
    { echo "$processor: standard output is not empty:"; od -c "$scratch/$processor.out" | head -3; ok=0; }
  cmp -s "$scratch/$processor.err" "$scratch/refusal" ||
    { echo "$processor: standard error differs:"; od -c "$scratch/$processor.err" | head -5; ok=0; }
  listing=$(ls "$dir" | tr '\n' ' ')
  [ "$listing" = 'CALLSCRN.CFG PREFIXES.TXT ' ] ||
    { echo "$processor: the directory holds '$listing'"; ok=0; }
  cmp -s "$dir/CALLSCRN.CFG" "$scratch/old.CFG" &&
    cmp -s "$dir/PREFIXES.TXT" "$scratch/PREFIXES.TXT" ||
    { echo "$processor: a file changed"; ok=0; }
  verdict "the $processor is refused" $ok
done

run 386 "$1"
ok=1
[ "$status" = 0 ] || { echo "386: status $status, not 0"; ok=0; }
tail -c "$(wc -c <"$scratch/done")" "$scratch/386.out" | cmp -s - "$scratch/done" ||
  { echo "386: no success line:"; od -c "$scratch/386.out" | tail -3; ok=0; }
cmp -s "$dir/CALLSCRN.CFG" "$scratch/old.CFG" &&
  { echo "386: CALLSCRN.CFG was not replaced"; ok=0; }
verdict "the 386 runs" $ok
finish
