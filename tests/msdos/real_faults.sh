#!/bin/bash
# What only a genuine DOS does, met by PFXSHIFT.EXE on MS-DOS 4.00 or the
# FreeDOS kernel under QEMU: a write-protected floppy (a real INT 24h) at the create, at a
# write and at the rename; a CALLSCRN.CFG with the read-only attribute;
# answers and a Ctrl-C typed at the keyboard; a Ctrl-C keystroke at every
# DOS call of a run, found by DOS itself with BREAK on; and too little
# memory, where the figure that FILE_ID.DIZ and the manual give must be
# enough and 1 KB less must fail before the program starts. Each case
# checks the status, both console streams, CALLSCRN.CFG byte for byte and
# what else the disk holds. The sessions run side by side.
#   real_faults.sh PFXSHIFT.EXE HOST_PFXSHIFT SOURCE_DIR MEMORY_KB
# PFXSHIFT_MSDOS_IMAGE and PFXSHIFT_DOS_LAUNCHER as for msdos-session;
# PFXSHIFT_DOS_KERNEL says which kernel the image boots, msdos (the
# default) or freedos, whose shells tell a program too big to load
# differently.
set -u
PFXSHIFT_DOS_RUN=$(dirname "$0")/msdos-run
. "$(dirname "$0")/../dos/common.sh"
program=$(absolute "$1")
host=$(absolute "$2")
source=$(cd "$3" && pwd)
memory_kb=$4
session=$here/msdos-session

printf 'THISCOD 212\r\nBADNUM 555-1234\r\n' >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/old.CFG"
host_config "$scratch/PREFIXES.TXT" "$host" "$source" >"$scratch/new.CFG"

# new_case NAME: a case directory with the input and the old file.
new_case() {
  dir=$scratch/$1
  mkdir "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  cp "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
  printf 'y\r\n' >"$dir/IN"
}

# config_of DIR NAME: old, new, other or none, for the file NAME that DOS
# left in the case DIR.
config_of() {
  if [ ! -f "$1/after/$2" ]; then
    echo none
  elif cmp -s "$1/after/$2" "$scratch/old.CFG"; then
    echo old
  elif sed -f "$source/tests/mask_time_stamp.sed" "$1/after/$2" |
    cmp -s - "$scratch/new.CFG"; then
    echo new
  else
    echo other
  fi
}

# expect NAME STATUS OUT ERR CONFIG LEFT: the case NAME ended with STATUS,
# wrote OUT and ERR (printf formats), left CALLSCRN.CFG as CONFIG (old,
# new) and beside it the names LEFT, if any.
expect() {
  dir=$scratch/$1
  why=
  printf "$3" >"$dir/expected.out"
  printf "$4" >"$dir/expected.err"
  cmp -s "$dir/expected.out" "$dir/result/out" ||
    why="$why; standard output: $(od -An -c "$dir/result/out" | tr -s ' ' | head -c 300)"
  cmp -s "$dir/expected.err" "$dir/result/err" ||
    why="$why; standard error: $(od -An -c "$dir/result/err" | tr -s ' ' | tail -c 300)"
  status=$(cat "$dir/result/status")
  [ "$status" = "$2" ] || why="$why; status $status, not $2"
  config=$(config_of "$dir" CALLSCRN.CFG)
  [ "$config" = "$5" ] || why="$why; CALLSCRN.CFG is $config, not $5"
  listing=$(ls "$dir/after" | grep -v -x -e CALLSCRN.CFG -e PREFIXES.TXT |
    tr '\n' ' ')
  [ "$listing" = "$6" ] || why="$why; the disk also holds '$listing', not '$6'"
  if [ -n "$why" ] && [ -f "$dir/result/trace" ]; then
    why="$why; the program's DOS calls: $(tr -s '\r\n' '  ' <"$dir/result/trace")"
  fi
  verdict "$1" "$([ -z "$why" ] && echo 1)" "$why"
}

# --- the sessions, side by side ---------------------------------------

# A write-protected floppy from the start: the create meets it.
new_case protected-at-create
"$session" --readonly "$program" "$scratch/protected-at-create" &
# The floppy changed for the same disk, write-protected, at the first
# write of CALLSCRN.T00, and at the rename that moves the old file aside.
new_case protected-at-write
"$session" --protect-at 40:1 "$program" "$scratch/protected-at-write" &
new_case protected-at-rename
"$session" --protect-at 56:1 "$program" "$scratch/protected-at-rename" &
# Typed at the keyboard, once the question is there.
for typed in "y ret" "n ret" "ret" "ctrl-c"; do
  name=typed-${typed// /-}
  new_case "$name"
  rm "$scratch/$name/IN"
  "$session" --keys "$typed" "$program" "$scratch/$name" &
done
# Only so much memory left: the stated figure, and 1 KB less, which DOS
# must refuse, since the EXE's header asks for all that the run needs,
# the argument list that the start-up code builds before main included:
# at the figure an argument still shows the usage text.
for kilobytes in "$memory_kb" $((memory_kb - 1)); do
  new_case "memory-$kilobytes-kb"
  new_case "memory-$kilobytes-kb-argument"
  echo X >"$scratch/memory-$kilobytes-kb-argument/ARGS"
  "$session" --leave-kb "$kilobytes" "$program" "$scratch/memory-$kilobytes-kb" \
    "$scratch/memory-$kilobytes-kb-argument" &
done
# A read-only CALLSCRN.CFG, and the undisturbed run whose DOS calls the
# Ctrl-C cases below count.
new_case read-only-attribute
echo CALLSCRN.CFG >"$scratch/read-only-attribute/READ-ONLY"
new_case undisturbed
"$session" "$program" "$scratch/read-only-attribute" "$scratch/undisturbed"
wait

expect protected-at-create 1 "$question" "$banner$warning$write_failed" old ""
# Once the disk is write-protected, the temporary file, made before,
# cannot be removed either: it is left, never in CALLSCRN.CFG's place.
# The run says so, naming it.
expect protected-at-write 1 "$question" "$banner$warning$temporary_left" old \
  "CALLSCRN.T00 "
expect protected-at-rename 1 "$question" "$banner$warning$temporary_left" old \
  "CALLSCRN.T00 "
if [ -f "$scratch/protected-at-rename/after/CALLSCRN.T00" ]; then
  left=$(config_of "$scratch/protected-at-rename" CALLSCRN.T00)
  verdict "the temporary file left at the rename is the complete new one" \
    "$([ "$left" = new ] && echo 1)" "; it is $left"
fi
expect typed-y-ret 0 "$question$done_line" "$banner$warning" new ""
expect typed-n-ret 0 "$question$aborted" "$banner$warning" old ""
expect typed-ret 0 "$question$aborted" "$banner$warning" old ""
# The Ctrl-C at the question ends the run at once: no Enter follows it.
expect typed-ctrl-c 130 "$question" "$banner$warning" old ""
expect "memory-$memory_kb-kb" 0 "$question$done_line" "$banner$warning" new ""
expect "memory-$memory_kb-kb-argument" 0 "$usage" "$banner" old ""
# Too little memory: the shell cannot load the program, which never runs.
# MS-DOS's COMMAND.COM says so on the command's standard output and keeps
# the ERRORLEVEL that the program before left, here EAT.EXE's 0; FreeDOS's
# FreeCOM says nothing there, and the ERRORLEVEL is DOS's error 8, not
# enough memory.
for refused in "memory-$((memory_kb - 1))-kb" \
  "memory-$((memory_kb - 1))-kb-argument"; do
  if [ "${PFXSHIFT_DOS_KERNEL:-msdos}" = freedos ]; then
    expect "$refused" 8 "" "" old ""
  else
    expect "$refused" 0 'Program too big to fit in memory\r\n' "" old ""
  fi
done
expect read-only-attribute 1 "$question" "$banner$warning$write_failed" old ""
grep -q '^ *A *R *CALLSCRN.CFG$\|^ *R *A *CALLSCRN.CFG$\|R.*CALLSCRN.CFG' \
  "$scratch/read-only-attribute/after.attributes"
verdict "the read-only CALLSCRN.CFG keeps its attribute" \
  "$([ $? = 0 ] && echo 1)" "; $(cat "$scratch/read-only-attribute/after.attributes")"
expect undisturbed 0 "$question$done_line" "$banner$warning" new ""

# --- a Ctrl-C keystroke at every DOS call of the run ---------------------
# LAUNCH puts it into the BIOS keyboard buffer at the Nth call, and DOS
# finds it at that call or its next check. Up to the rename that moves the
# old file aside the run ends with 130 and the old file; from it on the
# run completes with 0 and the new file; either way nothing else is left.
# DOS echoes the Ctrl-C as ^C on standard output, which is a file here.
calls=$(tr -s '\r\n' '  ' <"$scratch/undisturbed/result/trace" | wc -w)
if [ "$calls" -lt 20 ]; then
  verdict "the undisturbed run's DOS calls were traced" 0 "; $calls calls"
  calls=0
fi
sweep=()
for n in $(seq "$calls"); do
  new_case "ctrl-c-at-call-$n"
  echo "KEY:00:$n" >"$scratch/ctrl-c-at-call-$n/FAULT"
  sweep+=("$scratch/ctrl-c-at-call-$n")
done
[ "$calls" -gt 0 ] && "$session" "$program" "${sweep[@]}"
ended=0
completed=0
for n in $(seq "$calls"); do
  dir=$scratch/ctrl-c-at-call-$n
  status=$(cat "$dir/result/status")
  config=$(config_of "$dir" CALLSCRN.CFG)
  listing=$(ls "$dir/after" | tr '\n' ' ')
  # Standard output without DOS's echo is the start of the whole run's.
  printf "$question$done_line" >"$dir/whole.out"
  perl -0777 -pe 's/\^C\r\n//g' "$dir/result/out" >"$dir/bare.out"
  bare=$(wc -c <"$dir/bare.out")
  head -c "$bare" "$dir/whole.out" | cmp -s - "$dir/bare.out"
  prefix=$?
  ok=1
  case $status:$config in
    130:old) ended=$((ended + 1)) ;;
    0:new) completed=$((completed + 1)) ;;
    *) ok=0 ;;
  esac
  [ "$listing" = "CALLSCRN.CFG PREFIXES.TXT " ] || ok=0
  [ $prefix = 0 ] || ok=0
  grep -q '!K' "$dir/result/trace" || ok=0
  verdict "Ctrl-C at DOS call $n" $ok \
    "; status $status, CALLSCRN.CFG $config, disk '$listing', trace $(tr -s '\r\n' '  ' <"$dir/result/trace")"
done
echo "Ctrl-C at each of $calls DOS calls: $ended ended with 130 and the old file, $completed completed with 0 and the new file"
finish
