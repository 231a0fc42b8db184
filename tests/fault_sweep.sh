#!/bin/bash
# Every system call of a run, made to fail: one undisturbed run is traced
# with strace, once answering "n" and once "y" to the overwrite question,
# and then, for every call it made after the loader's and every occurrence
# of it, the run is made again with an error that fits that call injected
# there, and again with a SIGINT and with a SIGTERM delivered there. Each
# run must tell the truth:
#   - answering "n", CALLSCRN.CFG never changes and nothing else is left;
#   - answering "y", the status is 0 exactly when the complete new file is
#     in place; otherwise the old file is kept byte for byte, and a status
#     of 1 comes with a message after the banner and the input's warning;
#   - a signal ends the run with 128 + N, or is held off and the run ends
#     with 0;
#   - no CALLSCRN.Tnn is removed after the rename that put it in place.
#   fault_sweep.sh PROGRAM SOURCE_DIR [JOBS]
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
jobs=${3:-8}
if ! command -v strace >/dev/null; then
  echo "SKIPPED: strace is not installed"
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf 'THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n' \
  >"$scratch/PREFIXES.TXT"
printf 'SystemAreaCode:\r\n999\r\n\r\n' >"$scratch/old.CFG"
sed -f "$source/tests/mask_time_stamp.sed" "$source/tests/data/typical.CFG" \
  >"$scratch/new.CFG"
# What standard error holds when nothing fails, a line each.
printf '%s\n' 'PFXSHIFT.EXE - Version 1.00' \
  'Free for any BBS to use; provided as is, without warranty.' \
  'Illegal dash character found and removed in line 4!' \
  >"$scratch/quiet.lines"

# The failure that fits a call: what the system could really answer there.
# brk never returns an error; it fails by not moving the break, which the
# C library tells from a result below the break it asked for.
failure_for() {
  case $1 in
    brk) echo retval=0 ;;
    openat | open | creat) echo error=EACCES ;;
    write | pwrite64) echo error=ENOSPC ;;
    mmap | mmap2 | munmap | mprotect) echo error=ENOMEM ;;
    rt_sigaction | rt_sigprocmask | prlimit64 | ugetrlimit) echo error=EINVAL ;;
    fcntl | fcntl64 | dup | dup2 | dup3) echo error=EBADF ;;
    ioctl) echo error=ENOTTY ;;
    fchown | fchown32 | fchmod | fchownat) echo error=EPERM ;;
    lseek | _llseek) echo error=ESPIPE ;;
    getrandom) echo error=EAGAIN ;;
    *) echo error=EIO ;;
  esac
}

# run DIR ANSWER [STRACE OPTIONS...]: one traced run in DIR, a copy of the
# fixture; leaves out, err, status and trace there.
run() {
  dir=$1
  answer=$2
  shift 2
  mkdir -p "$dir"
  cp "$scratch/PREFIXES.TXT" "$dir/"
  cp "$scratch/old.CFG" "$dir/CALLSCRN.CFG"
  (cd "$dir" && printf '%s\n' "$answer" |
    strace -qq -o "$dir/../$(basename "$dir").trace" "$@" "$program" \
      >"$dir/../$(basename "$dir").out" 2>"$dir/../$(basename "$dir").err")
  echo $? >"$dir/../$(basename "$dir").status"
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

# check CASE ANSWER KIND: the verdict on one run, printed as one line.
check() {
  case=$1
  answer=$2
  kind=$3
  base=$scratch/runs/$case
  status=$(cat "$base.status")
  problems=
  listing=$(ls "$base" | tr '\n' ' ')
  [ "$listing" = "CALLSCRN.CFG PREFIXES.TXT " ] ||
    problems="$problems; left '$listing'"
  config=old
  if [ -f "$base/CALLSCRN.CFG" ]; then
    if cmp -s "$base/CALLSCRN.CFG" "$scratch/old.CFG"; then
      config=old
    elif sed -f "$source/tests/mask_time_stamp.sed" "$base/CALLSCRN.CFG" |
      cmp -s - "$scratch/new.CFG"; then
      config=new
    else
      config=other
    fi
  else
    config=none
  fi
  case $kind in
    SIGINT) signal_status=130 ;;
    SIGTERM) signal_status=143 ;;
    *) signal_status=none ;;
  esac
  if [ "$answer" = n ]; then
    [ "$config" = old ] || problems="$problems; CALLSCRN.CFG is $config"
  elif [ "$status" = 0 ]; then
    [ "$config" = new ] || problems="$problems; status 0 with CALLSCRN.CFG $config"
  else
    [ "$config" = old ] ||
      problems="$problems; status $status with CALLSCRN.CFG $config"
  fi
  case $status in
    0) ;;
    1)
      [ "$kind" = error ] || problems="$problems; status 1 for a $kind"
      # A line of its own beyond the banner's and the warning's.
      if [ -z "$(tr -d '\r' <"$base.err" |
        grep -v -x -F -f "$scratch/quiet.lines")" ]; then
        problems="$problems; status 1 without a message"
      fi
      ;;
    "$signal_status") ;;
    *) problems="$problems; status $status" ;;
  esac
  # Nothing of the run's may be removed once the rename has succeeded.
  if awk '
      /^rename(at2?)?\(.*"CALLSCRN\.T[0-9][0-9]".* = 0$/ { renamed = 1 }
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
for answer in n y; do
  run "$scratch/runs/reference-$answer" "$answer"
  calls_of "$scratch/runs/reference-$answer.trace" >"$scratch/calls-$answer"
  if [ ! -s "$scratch/calls-$answer" ]; then
    echo "FAILED: the undisturbed run made no calls that could be found"
    cat "$scratch/runs/reference-$answer.trace"
    exit 1
  fi
done
for answer in n y; do
  reference=$(check "reference-$answer" "$answer" none)
  case $reference in
    PASSED*) ;;
    *) echo "$reference (the undisturbed run)"; exit 1 ;;
  esac
done

# Every case a line, "answer name occurrence kind", run JOBS at a time.
for answer in n y; do
  while read -r name occurrence; do
    for kind in error SIGINT SIGTERM; do
      echo "$answer $name $occurrence $kind"
    done
  done <"$scratch/calls-$answer"
done >"$scratch/cases"
export scratch program source
export -f run check failure_for
xargs -P "$jobs" -L 1 bash -c '
  answer=$0 name=$1 occurrence=$2 kind=$3
  case=$answer-$name-$occurrence-$kind
  if [ "$kind" = error ]; then
    injection=$(failure_for "$name")
  else
    injection=signal=$kind
  fi
  run "$scratch/runs/$case" "$answer" \
    -e "inject=$name:$injection:when=$occurrence"
  check "$case" "$answer" "$kind"
' <"$scratch/cases" >"$scratch/verdicts" 2>/dev/null

sort "$scratch/verdicts" | grep '^FAILED' | head -40
total=$(wc -l <"$scratch/verdicts")
failed=$(grep -c '^FAILED' "$scratch/verdicts")
for answer in n y; do
  for kind in error SIGINT SIGTERM; do
    runs=$(grep -c "^[A-Z]* $answer-[a-z_0-9]*-[0-9]*-$kind:" "$scratch/verdicts")
    echo "answer $answer, $kind at each call: $runs runs," \
      "$(grep "^PASSED $answer-[a-z_0-9]*-[0-9]*-$kind:" "$scratch/verdicts" |
        sed 's/.*: status \([0-9]*\).*/\1/' | sort -n | uniq -c |
        awk '{printf "%s%s with status %s", sep, $1, $2; sep=", "}')"
  done
done
echo "$((total - failed)) of $total runs told the truth, $failed did not"
[ "$failed" = 0 ]
