#!/bin/sh
# The manual's first steps, typed as written: the package is unzipped, the
# lines with which the manual tries the example are run in that directory
# (under DOSBox's shell, or Wine's cmd), and the CALLSCRN.CFG they make
# must be the one that the Linux build makes of the example.
#   manual_steps.sh dos|windows ZIP MANUAL_NAME SOURCE_DIR
# For dos, PFXSHIFT_DOS_LAUNCHER names LAUNCH.EXE (dosbox-run needs it);
# for windows, PFXSHIFT_EMULATOR names wine, and WINEPREFIX its prefix.
set -u
system=$1
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
manual=$3
source=$(cd "$4" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/unzipped"
(cd "$scratch/unzipped" && cmake -E tar xf "$zip") || exit 1

# The steps: the block of lines from "MD C:\PFXTRY" to the empty line.
tr -d '\r' <"$scratch/unzipped/$manual" |
  awk '/^ *MD C:\\PFXTRY$/ { on = 1 } on && /^$/ { exit } on { sub(/^ */, ""); print }' \
    >"$scratch/steps"
if ! grep -q '^PFXSHIFT$' "$scratch/steps"; then
  echo "the manual gives no steps that end by running PFXSHIFT:"
  cat "$scratch/steps"
  exit 1
fi
echo "the manual's steps:"
cat "$scratch/steps"
sed 's/$/\r/' "$scratch/steps" >"$scratch/unzipped/TRY.BAT"

case $system in
  dos)
    if ! command -v dosbox >/dev/null; then
      echo "SKIPPED: dosbox is not installed"
      exit 77
    fi
    # DOSBox's C: is the directory where the package was unzipped.
    (cd "$scratch/unzipped" &&
      "$source/tests/dos/dosbox-run" TRY.BAT </dev/null >/dev/null 2>&1)
    made=$scratch/unzipped/PFXTRY/CALLSCRN.CFG
    ;;
  windows)
    made=$WINEPREFIX/drive_c/PFXTRY/CALLSCRN.CFG
    rm -rf "$WINEPREFIX/drive_c/PFXTRY"
    (cd "$scratch/unzipped" &&
      "$PFXSHIFT_EMULATOR" cmd /c TRY.BAT </dev/null >/dev/null 2>&1)
    ;;
esac
status=0
if [ -f "$made" ]; then
  sed -f "$source/tests/mask_time_stamp.sed" "$made" |
    cmp - "$source/tests/data/example.CFG" || status=1
else
  echo "the steps made no C:\\PFXTRY\\CALLSCRN.CFG"
  status=1
fi
[ "$system" = windows ] && rm -rf "$WINEPREFIX/drive_c/PFXTRY"
[ $status = 0 ] && echo "the steps made the example's CALLSCRN.CFG"
exit $status
