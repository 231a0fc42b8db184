#!/bin/sh
# Ctrl-C and critical errors met by PFXSHIFT.EXE under DOSBox. DOSBox's own
# DOS raises neither, so LAUNCH.EXE's INT 21h hook does what real DOS does
# at one chosen call of the program: a Ctrl-C there (INT 23h), or a
# write-protected disk, a drive not ready or a read fault (INT 24h). Each
# case checks the status, both console streams, CALLSCRN.CFG byte for byte
# (the old one, or the new one as the host build writes it) and that the
# directory holds nothing else; and that the hook did act, from its trace.
#   ctrl_c_and_disk_errors.sh PFXSHIFT.EXE HOST_PFXSHIFT SOURCE_DIR
set -u
. "$(dirname "$0")/common.sh"
program=$(absolute "$1")
host=$(absolute "$2")
source=$(cd "$3" && pwd)

input='THISCOD 212\r\nBADNUM 555-1234\r\n'
printf "$input" >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/old.CFG"
host_config "$scratch/PREFIXES.TXT" "$host" "$source" >"$scratch/new.CFG"

caret_c='^C\r\n'

# One case a line, "|" between the fields:
#   name | FAULT | CALLSCRN.CFG before (old, none) | status |
#   standard output: q the question, c the ^C, d the success line |
#   standard error after the banner: w the warning, W write failed,
#     R read failed, O open failed, A the old file set aside, L the old
#     file's name left |
#   CALLSCRN.CFG after (old, new, none; aside: none, the old file as
#     CALLSCRN.O00 and the new one as CALLSCRN.T00; for L, the old file as
#     CALLSCRN.O00 too) | the hook's mark in the trace: !C
#   alone, a Ctrl-C that ended the run inside its handler, which never
#   returned
cases='
Ctrl-C at the first read of PREFIXES.TXT|BREAK:3F:1|old|130|c||old|!C
Ctrl-C at the create of CALLSCRN.T00|BREAK:5B:1|old|130|qc|w|old|!C
Ctrl-C at the first write of CALLSCRN.T00|BREAK:40:1|old|130|qc|w|old|!C
Ctrl-C at the commit of CALLSCRN.T00|BREAK:68:1|old|130|qc|w|old|!C
Ctrl-C at the close of CALLSCRN.T00|BREAK:3E:2|old|130|qc|w|old|!C
Ctrl-C at the search for a free CALLSCRN.Onn|BREAK:43:3|old|130|qc|w|old|!C
Ctrl-C at the commit, with no old file|BREAK:68:1|none|130|c|w|none|!C
Ctrl-C at the rename of the old file, held off|BREAK:56:1|old|0|qcd|w|new|!C !i
Ctrl-C at the rename of the new file, held off|BREAK:56:2|old|0|qcd|w|new|!C !i
Ctrl-C at the delete of the old file, held off|BREAK:41:1|old|0|qcd|w|new|!C !i
Ctrl-C at the only rename, with no old file, held off|BREAK:56:1|none|0|cd|w|new|!C !i
write-protected at the create|PROTECT:5B:1|old|1|q|wW|old|!3
write-protected at the first write|PROTECT:40:1|old|1|q|wW|old|!3
not ready at the commit|NOTREADY:68:1|old|1|q|wW|old|!3
write-protected at the rename of the old file|PROTECT:56:1|old|1|q|wW|old|!3
write-protected at the rename of the new file|PROTECT:56:2|old|1|q|wW|old|!3
write-protected at the rename of the new file and back|PROTECT:56:2+|old|1|q|wA|aside|!3
write-protected at the delete of the old file|PROTECT:41:1|old|1|q|wL|new|!3
a read fault on PREFIXES.TXT|READFAULT:3F:1|old|1||R|old|!3
not ready at the open of PREFIXES.TXT|NOTREADY:3D:1|old|1||O|old|!3
'

# expand CODES: the console bytes that the letters stand for.
expand() {
  case $1 in *q*) printf "$question" ;; esac
  case $1 in *c*) printf "$caret_c" ;; esac
  case $1 in *d*) printf "$done_line" ;; esac
}
expand_err() {
  printf "$banner"
  case $1 in *w*) printf "$warning" ;; esac
  case $1 in *W*) printf 'Write failed on file: CALLSCRN.CFG' ;; esac
  case $1 in *R*) printf 'Read failed on file: PREFIXES.TXT' ;; esac
  case $1 in *O*) printf 'Open failed on file: PREFIXES.TXT' ;; esac
  case $1 in *A*) printf "$old_set_aside" ;; esac
  case $1 in *L*) printf "$name_left" ;; esac
}

# each_case FUNCTION: for every case of the table, sets its fields and
# `dir`, its directory, and calls FUNCTION; in this shell, not a pipe's.
each_case() {
  number=0
  while IFS='|' read -r name fault before status out err after mark; do
    [ -n "$name" ] || continue
    number=$((number + 1))
    dir=$scratch/case$number
    "$1"
  done <<TABLE
$cases
TABLE
}

# Each case runs in a DOSBox and a directory of its own, side by side.
start_case() {
  mkdir "$dir" "$dir/disk"
  cp "$scratch/PREFIXES.TXT" "$dir/disk/"
  [ "$before" = old ] && cp "$scratch/old.CFG" "$dir/disk/CALLSCRN.CFG"
  (cd "$dir/disk" && echo y | PFXSHIFT_DOS_FAULT=$fault \
    PFXSHIFT_DOS_TRACE=$dir/trace "$runner" "$program" \
    >"$dir/out" 2>"$dir/err"; echo $? >"$dir/status") &
}

# expect_bytes WHAT EXPECTED GOT: on a difference, says so and shows both.
expect_bytes() {
  cmp -s "$2" "$3" && return
  echo "$name: $1 differs; expected, then got:"
  od -c "$2" | tail -4
  od -c "$3" | tail -4
  ok=0
}

check_case() {
  ok=1
  expand "$out" >"$dir/expected.out"
  expand_err "$err" >"$dir/expected.err"
  expect_bytes "standard output" "$dir/expected.out" "$dir/out"
  expect_bytes "standard error" "$dir/expected.err" "$dir/err"
  got=$(cat "$dir/status")
  [ "$got" = "$status" ] || { echo "$name: status $got, not $status"; ok=0; }
  listing=$(ls "$dir/disk" | tr '\n' ' ')
  case $after:$err in
    none:*) expected_listing='PREFIXES.TXT ' ;;
    aside:*) expected_listing='CALLSCRN.O00 CALLSCRN.T00 PREFIXES.TXT ' ;;
    *L*) expected_listing='CALLSCRN.CFG CALLSCRN.O00 PREFIXES.TXT ' ;;
    *) expected_listing='CALLSCRN.CFG PREFIXES.TXT ' ;;
  esac
  [ "$listing" = "$expected_listing" ] ||
    { echo "$name: the directory holds '$listing', not '$expected_listing'"; ok=0; }
  if [ "$after" = aside ]; then
    for kept in O00:old T00:new; do
      sed -f "$source/tests/mask_time_stamp.sed" "$dir/disk/CALLSCRN.${kept%:*}" \
        >"$dir/after" 2>/dev/null
      cmp -s "$dir/after" "$scratch/${kept#*:}.CFG" ||
        { echo "$name: CALLSCRN.${kept%:*} is not the ${kept#*:} one"; ok=0; }
    done
  elif [ "$after" != none ] && [ -f "$dir/disk/CALLSCRN.CFG" ]; then
    sed -f "$source/tests/mask_time_stamp.sed" "$dir/disk/CALLSCRN.CFG" \
      >"$dir/after"
    cmp -s "$dir/after" "$scratch/$after.CFG" ||
      { echo "$name: CALLSCRN.CFG is not the $after one"; ok=0; }
  fi
  trace=$(tr -s '\r\n' '  ' <"$dir/trace" 2>/dev/null)
  case $trace in
    *"$mark"*) ;;
    *) echo "$name: the hook did not act ('$mark' is not in the trace)"; ok=0 ;;
  esac
  if [ "$mark" = '!C' ]; then
    case $trace in
      *'!C !'*) echo "$name: the Ctrl-C handler returned"; ok=0 ;;
    esac
  fi
  if [ $ok != 1 ]; then
    echo "the program's DOS calls:"
    cat "$dir/trace" 2>/dev/null
  fi
  verdict "$name" $ok
}

each_case start_case
wait
each_case check_case
finish
