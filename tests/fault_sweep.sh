#!/bin/bash
# Every system call of a run, made to fail: one undisturbed run is traced
# with strace, once answering "n" and once "y" to the overwrite question,
# and then, for every call it made after the loader's and every occurrence
# of it, the run is made again with each error that fits that call injected
# there, and again with each signal that ends a run delivered there. The
# same is done, errors only, with CALLSCRN.CFG a symbolic link and with no
# CALLSCRN.CFG at all. Each run must tell the truth:
#   - answering "n", CALLSCRN.CFG never changes and nothing else is left;
#   - answering "y", the status is 0 exactly when the complete new file is
#     in place, with the old file's permission bits, its ACL and extended
#     attributes (and, run by root, its owner and group), and a link still
#     a link; otherwise the old file is
#     kept byte for byte, and a status of 1 comes with a message after the
#     banner and the input's warning; the one exception is a new file in
#     place whose directory could not be synced, or beside a name that
#     could not be removed, or that could not be checked and put back
#     after the exchange, which says so;
#   - with no old file, status 0 comes with the new file, of the umask's
#     mode, and a failure leaves none;
#   - a file is left beside the two only when the message names it;
#   - a signal ends the run with 128 + N, or is held off and the run ends
#     with 0;
#   - no CALLSCRN.Tnn is removed after the rename that put it in place.
# Exits 77 (skipped) without strace; FAULT_SWEEP_SIGNALS (below) narrows
# the signals.
#   fault_sweep.sh PROGRAM SOURCE_DIR [JOBS]
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
jobs=${3:-$(nproc)}
if ! command -v strace >/dev/null; then
  echo "SKIPPED: strace is not installed"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# SIGQUIT, SIGSYS and SIGXCPU would leave a core file beside the others.
ulimit -c 0

printf 'THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n' \
  >"$scratch/PREFIXES.TXT"
printf 'SystemAreaCode:\r\n999\r\n\r\n' >"$scratch/old.CFG"
# An old file that only its owner and group may read, and as root one of
# another user's: what the new one must keep.
chmod 0640 "$scratch/old.CFG"
if [ "$(id -u)" = 0 ]; then
  chown 4321:4322 "$scratch/old.CFG"
fi
# Its ACL, with an entry that denies the user nobody everything, and an
# extended attribute of the user's: both must come out as they went in.
python3 - "$scratch/old.CFG" <<'PYTHON'
import os, struct, sys
entries = [(0x01, 6, 0xFFFFFFFF), (0x02, 0, 65534), (0x04, 4, 0xFFFFFFFF),
           (0x10, 4, 0xFFFFFFFF), (0x20, 0, 0xFFFFFFFF)]
acl = struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries)
os.setxattr(sys.argv[1], "system.posix_acl_access", acl)
os.setxattr(sys.argv[1], "user.pfxshift", b"kept")
PYTHON
kept=$(stat -c '%a %u %g' "$scratch/old.CFG")
# attributes_of FILE: its extended attributes, a line each, in order.
attributes_of() {
  python3 -c 'import os, sys
for name in sorted(os.listxattr(sys.argv[1])):
    print(name, os.getxattr(sys.argv[1], name).hex())' "$1"
}
attributes_of "$scratch/old.CFG" >"$scratch/old.attributes"
grep -q '^system.posix_acl_access' "$scratch/old.attributes" || {
  echo "FAILED: the old file's ACL could not be set"
  exit 1
}
sed -f "$source/tests/mask_time_stamp.sed" "$source/tests/data/typical.CFG" \
  >"$scratch/new.CFG"
# What standard error holds when nothing fails, as it is and a line each.
. "$source/tests/data/program_texts.sh"
warning=$(printf '%s' "$dash_warning" | sed 's/%d/4/')
printf "$banner$warning" >"$scratch/quiet.err"
tr -d '\r' <"$scratch/quiet.err" | sed '/^$/d' >"$scratch/quiet.lines"
# Standard error, byte for byte, of a run that says so.
printf "$banner$warning$not_durable" >"$scratch/not_durable.err"
not_durable_line=$(printf "$not_durable" | tr -d '\r')

# Every signal that ends a run and may come from outside must be handled
# as SIGTERM is. Each is delivered at every call, so the sweep grows with
# calls times signals: by default it delivers one of each kind that the
# program installs its handler for at its own place (the Sysop's Ctrl-C,
# the terminal's hang-up, a kill, a quit, a fault and an abort, the first
# and the last real-time signal), which covers every call with a signal
# whose handler is and one whose handler is not yet in place.
# FAULT_SWEEP_SIGNALS=every delivers every one (about 11,000 cases, half
# an hour on 15 cores); any other value names the signals to deliver
# (empty: none, for the errors alone).
signals="SIGINT SIGHUP SIGTERM SIGQUIT SIGSEGV SIGABRT $(kill -l RTMIN)
  $(kill -l RTMAX)"
if [ "${FAULT_SWEEP_SIGNALS-}" = every ]; then
  signals="SIGHUP SIGINT SIGQUIT SIGTERM SIGUSR1 SIGUSR2 SIGALRM SIGIO
    SIGVTALRM SIGPROF SIGXCPU SIGSYS SIGPWR SIGSTKFLT SIGABRT SIGSEGV SIGBUS
    SIGFPE SIGILL SIGTRAP"
  for number in $(seq "$(kill -l RTMIN)" "$(kill -l RTMAX)"); do
    signals="$signals $number"
  done
else
  signals=${FAULT_SWEEP_SIGNALS-$signals}
fi

# The failures that fit a call: what the system could really answer there.
# brk never returns an error; it fails by not moving the break, which the
# C library tells from a result below the break it asked for.
failures_for() {
  case $1 in
    brk) echo retval=0 ;;
    umask) ;;  # it cannot fail
    openat | open | creat) echo error=EACCES ;;
    write | pwrite64) echo error=ENOSPC ;;
    mmap | mmap2 | munmap | mprotect) echo error=ENOMEM ;;
    rt_sigaction | rt_sigprocmask | prlimit64 | ugetrlimit) echo error=EINVAL ;;
    fcntl | fcntl64 | dup | dup2 | dup3) echo error=EBADF ;;
    ioctl) echo error=ENOTTY ;;
    fchown | fchown32 | fchmod | fchownat) echo error=EPERM error=EIO ;;
    # EINVAL: a file system that cannot exchange two names, or rename
    # without replacing: the fallbacks.
    renameat2) echo error=EIO error=EINVAL ;;
    fsetxattr | fremovexattr) echo error=EPERM error=EIO ;;
    lseek | _llseek) echo error=ESPIPE ;;
    getrandom) echo error=EAGAIN ;;
    *) echo error=EIO ;;
  esac
}

# run FIXTURE DIR ANSWER [STRACE OPTIONS...]: one traced run in DIR, made
# anew from the fixture, plain, link or none (no old file); leaves out, err, status and trace
# beside it.
run() {
  fixture=$1
  dir=$2
  answer=$3
  shift 3
  mkdir -p "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  case $fixture in
    link)
      cp --preserve=mode,ownership,xattr "$scratch/old.CFG" "$dir/TARGET.CFG"
      ln -s TARGET.CFG "$dir/CALLSCRN.CFG"
      ;;
    plain)
      cp --preserve=mode,ownership,xattr "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
      ;;
  esac
  (cd "$dir" && printf '%s\n' "$answer" |
    strace -qq -o "$dir.trace" "$@" "$program" >"$dir.out" 2>"$dir.err")
  echo $? >"$dir.status"
}

# The calls of a traced run after the loader's, up to exit_group (from the
# program's first, its look at standard input's descriptor): one line
# each, "name occurrence", the occurrence counted from the start of the
# run as strace counts it.
calls_of() {
  awk '
    { name = $0; sub(/\(.*/, "", name) }
    name !~ /^[a-z_0-9]+$/ { next }
    { seen[name]++ }
    /^fcntl(64)?\(0, F_GETFD/ { started = 1 }
    started && name != "exit_group" { print name, seen[name] }
  ' "$1"
}

# check FIXTURE CASE ANSWER INJECTION: the verdict on one run, one line.
check() {
  fixture=$1
  case=$2
  answer=$3
  injection=$4
  base=$scratch/runs/$case
  status=$(cat "$base.status")
  problems=
  expected="CALLSCRN.CFG PREFIXES.TXT "
  file=$base/CALLSCRN.CFG
  if [ "$fixture" = link ]; then
    expected="CALLSCRN.CFG PREFIXES.TXT TARGET.CFG "
    file=$base/TARGET.CFG
    [ "$(readlink "$base/CALLSCRN.CFG")" = TARGET.CFG ] ||
      problems="$problems; the link is gone"
  fi
  # A name left beside them, which the message must name, byte for byte;
  # the message's lines joined by a blank.
  lines=$(tr -d '\r' <"$base.err" | grep -v -x -F -f "$scratch/quiet.lines" |
    grep -v '^$')
  message=$(printf '%s\n' "$lines" | paste -s -d ' ')
  left=$(printf '%s\n' "$message" | sed -n \
    -e 's/^Write failed on file: CALLSCRN.CFG; the unfinished \(CALLSCRN\.T[0-9][0-9]\) could not be removed\.$/\1/p' \
    -e 's/^Remove failed after the new CALLSCRN.CFG was put in place: \(CALLSCRN\.T[0-9][0-9]\) could not be removed; it can be deleted\.$/\1/p' \
    -e 's/^Write failed on file: CALLSCRN.CFG; files were moved meanwhile: CALLSCRN.CFG holds [a-z ]*, \(CALLSCRN\.T[0-9][0-9]\) holds \(the\|another\) [a-z ]*\.$/\1/p')
  said_moved=no
  case $message in
    *"files were moved meanwhile: CALLSCRN.CFG holds the new file,"*) said_moved=yes ;;
  esac
  if [ -n "$left" ]; then
    expected=$(printf '%s\n' $expected "$left" | sort | tr '\n' ' ')
    { cat "$scratch/quiet.err"; printf '%s\n' "$lines" | sed 's/$/\r/'; } |
      cmp -s - "$base.err" || problems="$problems; the message's bytes differ"
  fi
  if [ ! -f "$file" ]; then
    config=none
  elif cmp -s "$file" "$scratch/old.CFG"; then
    config=old
  elif sed -f "$source/tests/mask_time_stamp.sed" "$file" |
    cmp -s - "$scratch/new.CFG"; then
    config=new
  else
    config=other
  fi
  if [ "$fixture" = none ] && [ "$config" = none ]; then
    expected=$(echo "$expected" | sed 's/CALLSCRN.CFG //')
  fi
  listing=$(ls "$base" | tr '\n' ' ')
  [ "$listing" = "$expected" ] || problems="$problems; left '$listing'"
  signal_status=none
  case $injection in
    signal=SIG*) signal_status=$((128 + $(kill -l "${injection#signal=}"))) ;;
    signal=*) signal_status=$((128 + ${injection#signal=})) ;;
  esac
  said_not_durable=no
  if tr -d '\r' <"$base.err" | grep -q -x -F "$not_durable_line"; then
    said_not_durable=yes
    cmp -s "$base.err" "$scratch/not_durable.err" ||
      problems="$problems; the sync message's bytes differ"
  fi
  if [ "$fixture" = none ]; then
    case $status:$config in
      0:new)
        # A refused mode is a file system's that keeps none: the file
        # stays as it was born, its owner's alone.
        born="$(printf '%o' $((0600 & ~$(umask)))) $(id -u) $(id -g)"
        [ "$(stat -c '%a %u %g' "$file")" = "$fresh" ] ||
          { [ "$case" != "${case#none-y-fchmod-*-error-EPERM}" ] &&
            [ "$(stat -c '%a %u %g' "$file")" = "$born" ]; } ||
          problems="$problems; a new file of mode and owner $(stat -c '%a %u %g' "$file")"
        ;;
      1:new)
        [ "$said_not_durable" = yes ] || [ -n "$left" ] || [ "$said_moved" = yes ] ||
          problems="$problems; status 1 with CALLSCRN.CFG new, not said"
        ;;
      *:none) [ "$status" != 0 ] || problems="$problems; status 0 without a file" ;;
      *) problems="$problems; status $status with CALLSCRN.CFG $config" ;;
    esac
  elif [ "$answer" = n ]; then
    [ "$config" = old ] || problems="$problems; CALLSCRN.CFG is $config"
  elif [ "$status" = 0 ]; then
    [ "$config" = new ] || problems="$problems; status 0 with CALLSCRN.CFG $config"
    [ "$config" = new ] && [ "$(stat -c '%a %u %g' "$file")" != "$kept" ] &&
      problems="$problems; status 0 with the mode and owner $(stat -c '%a %u %g' "$file")"
    [ "$config" = new ] && [ "$(attributes_of "$file")" != "$(cat "$scratch/old.attributes")" ] &&
      problems="$problems; status 0 with other extended attributes"
  elif [ "$config" = new ] && [ "$status" = 1 ]; then
    [ "$said_not_durable" = yes ] || [ -n "$left" ] || [ "$said_moved" = yes ] ||
      problems="$problems; status 1 with CALLSCRN.CFG new, not said"
  else
    [ "$config" = old ] ||
      problems="$problems; status $status with CALLSCRN.CFG $config"
  fi
  [ "$said_not_durable" = yes ] && [ "$config" != new ] &&
    problems="$problems; said the new file is in place"
  case $status in
    0) ;;
    1)
      [ "$signal_status" = none ] || problems="$problems; status 1 for a signal"
      # A line of its own beyond the banner's and the warning's.
      if [ -z "$(tr -d '\r' <"$base.err" |
        grep -v -x -F -f "$scratch/quiet.lines")" ]; then
        problems="$problems; status 1 without a message"
      fi
      ;;
    "$signal_status") ;;
    *) problems="$problems; status $status" ;;
  esac
  # Nothing of the run's may be removed once the rename has succeeded:
  # after an exchange, the temporary name holds the old file, and after a
  # hard link it is the new file's second name, and either goes.
  if awk '
      /^rename(at2?)?\(.*"CALLSCRN\.T[0-9][0-9]".* = 0$/ && !/RENAME_EXCHANGE/ {
        renamed = 1
      }
      renamed && /^unlink(at)?\(.*"CALLSCRN\.T[0-9][0-9]"/ { bad = 1 }
      END { exit !bad }' "$base.trace"; then
    problems="$problems; CALLSCRN.Tnn removed after the rename"
  fi
  if [ -n "$problems" ]; then
    echo "FAILED $case: status $status$problems"
  else
    echo "PASSED $case: status $status, CALLSCRN.CFG $config"
  fi
}

mkdir "$scratch/runs"
# What a file made where none stood gets: the umask's mode, the user's own.
fresh="$(printf '%o' $((0666 & ~$(umask)))) $(id -u) $(id -g)"
for fixture in plain link none; do
  answers="n y"
  [ "$fixture" = none ] && answers=y  # no question is asked
  for answer in $answers; do
    run "$fixture" "$scratch/runs/$fixture-reference-$answer" "$answer"
    calls_of "$scratch/runs/$fixture-reference-$answer.trace" \
      >"$scratch/calls-$fixture-$answer"
    if [ ! -s "$scratch/calls-$fixture-$answer" ]; then
      echo "FAILED: the undisturbed run made no calls that could be found"
      cat "$scratch/runs/$fixture-reference-$answer.trace"
      exit 1
    fi
    reference=$(check "$fixture" "$fixture-reference-$answer" "$answer" none)
    case $reference in
      PASSED*) ;;
      *) echo "$reference (the undisturbed run)"; exit 1 ;;
    esac
  done
done

# Every case a line, "fixture answer name occurrence injection [also]",
# run JOBS at a time: with the old file plain, every fitting error and
# every signal; with it a link or with none, every fitting error. "also"
# is a second injection, for the faults that need two.
{
for fixture in plain link none; do
  answers="n y"
  [ "$fixture" = none ] && answers=y
  for answer in $answers; do
    while read -r name occurrence; do
      for injection in $(failures_for "$name"); do
        echo "$fixture $answer $name $occurrence $injection"
      done
      if [ "$fixture" = plain ]; then
        for signal in $signals; do
          echo "$fixture $answer $name $occurrence signal=$signal"
        done
      fi
    done <"$scratch/calls-$fixture-$answer"
  done
done
# A file system that cannot rename without replacing, and a temporary name
# that the hard link's fallback cannot remove.
echo "none y renameat2 1 error=EINVAL unlinkat:error=EIO:when=1"
} >"$scratch/cases"
export scratch program source kept fresh not_durable_line
export -f run check attributes_of
xargs -P "$jobs" -L 1 bash -c '
  fixture=$0 answer=$1 name=$2 occurrence=$3 injection=$4 also=${5:-}
  case=$fixture-$answer-$name-$occurrence-${injection//=/-}
  also_case=${also//[:=]/-}
  case=$case${also:+-and-$also_case}
  run "$fixture" "$scratch/runs/$case" "$answer" \
    -e "inject=$name:$injection:when=$occurrence" ${also:+-e "inject=$also"}
  check "$fixture" "$case" "$answer" "$injection"
' <"$scratch/cases" >"$scratch/verdicts" 2>/dev/null

sort "$scratch/verdicts" | grep '^FAILED' | head -40
total=$(wc -l <"$scratch/verdicts")
failed=$(grep -c '^FAILED' "$scratch/verdicts")
# The totals: a line for each fixture, answer and kind of injection, the
# signals together, counting the runs that ended 0, 1, or by the signal.
sed -n 's/^[A-Z]* \([a-z]*\)-\([ny]\)-[a-z_0-9]*-[0-9]*-\([a-z]*\)-[^:]*: status \([0-9]*\).*/\1 \2 \3 \4/p' \
  "$scratch/verdicts" |
  awk '{ kind = $3 == "signal" ? "signals" : "errors"
         key = $1 ", answer " $2 ", " kind " at each call"
         if (!(key in runs)) order[++keys] = key
         runs[key]++
         if ($4 == 0) zero[key]++; else if ($4 == 1) one[key]++; else by[key]++ }
       END { for (i = 1; i <= keys; i++) {
               k = order[i]
               printf "%s: %d runs, %d with status 0, %d with 1, %d ended by the signal\n",
                 k, runs[k], zero[k], one[k], by[k] } }'
echo "$((total - failed)) of $total runs told the truth, $failed did not"
[ "$failed" = 0 ]
