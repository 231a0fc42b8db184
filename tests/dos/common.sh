# Sourced by the DOS test scripts: what each of them needs before its
# cases. Sets `here` (tests/dos), `scratch` (removed at the end), the
# counts `passed` and `failures`, and `runner`: tests/dos/dosbox-run, or
# what PFXSHIFT_DOS_RUN names (tests/msdos/msdos-run for MS-DOS 4.00);
# and the program's texts (tests/data/program_texts.sh), with `warning`
# the dash warning of an input's line 2, as printf formats.
# Without DOSBox, a script that would run under it says so and ends.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../data/program_texts.sh"
warning=$(printf '%s' "$dash_warning" | sed 's/%d/2/')
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passed=0
runner=${PFXSHIFT_DOS_RUN:-$here/dosbox-run}
case $runner in
  */dosbox-run)
    if ! command -v dosbox >/dev/null; then
      echo "SKIPPED: dosbox is not installed"
      exit 77
    fi
    ;;
esac

# absolute PATH: PATH from the root.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

# host_config INPUT HOST_PFXSHIFT SOURCE_DIR: the CALLSCRN.CFG that the
# host build makes of the file INPUT, its time stamp masked, on standard
# output.
host_config() {
  mkdir "$scratch/host"
  cp "$1" "$scratch/host/PREFIXES.TXT"
  (cd "$scratch/host" && "$2" </dev/null >/dev/null 2>&1)
  sed -f "$3/tests/mask_time_stamp.sed" "$scratch/host/CALLSCRN.CFG"
  rm -rf "$scratch/host"
}

# verdict NAME OK [WHY]: counts and reports one case, passed when OK is 1.
verdict() {
  if [ "$2" = 1 ]; then
    echo "PASSED: $1"
    passed=$((passed + 1))
  else
    echo "FAILED: $1${3:-}"
    failures=$((failures + 1))
  fi
}

# finish: the totals, and the script's status.
finish() {
  echo "$passed passed, $failures failed"
  [ "$failures" = 0 ]
}
