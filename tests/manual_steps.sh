#!/bin/sh
# The manual's steps, typed as written: the package is unzipped, the lines
# with which the manual tries the example are run in that directory (under
# DOSBox's shell, on a 360 KB floppy in A: as a PC without a hard disk
# has it, or under Wine's cmd), and the CALLSCRN.CFG they make must be
# the one that the Linux build makes of the example; then the manual's
# batch lines for an unattended run, with their Y.TXT, must replace an
# existing CALLSCRN.CFG there, the question answered from that file.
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

# The steps: the block of lines from "MD \PFXTRY" (on Windows, "MD
# C:\PFXTRY") to the empty line.
tr -d '\r' <"$scratch/unzipped/$manual" |
  awk '/^ *MD (C:)?\\PFXTRY$/ { on = 1 } on && /^$/ { exit } on { sub(/^ */, ""); print }' \
    >"$scratch/steps"
if ! grep -q '^PFXSHIFT$' "$scratch/steps"; then
  echo "the manual gives no steps that end by running PFXSHIFT:"
  cat "$scratch/steps"
  exit 1
fi
echo "the manual's steps:"
cat "$scratch/steps"
sed 's/$/\r/' "$scratch/steps" >"$scratch/unzipped/TRY.BAT"

# run_steps BATCH: runs BATCH.BAT of the unzipped package's directory as
# the manual says, under DOSBox's shell or Wine's cmd.
run_steps() {
  case $system in
    dos)
      # The package was unzipped on the floppy in A:, which DOSBox's own
      # FAT driver reads; what the steps made comes back in PFXTRY/.
      mcopy -o -i "$floppy" "$scratch/unzipped/$1.BAT" ::
      (cd "$scratch/unzipped" && PFXSHIFT_DOS_DISK=$floppy \
        "$source/tests/dos/dosbox-run" "$1.BAT" </dev/null >/dev/null 2>&1)
      rm -rf "$trial"
      mcopy -s -n -i "$floppy" ::PFXTRY "$scratch/unzipped/" 2>/dev/null
      ;;
    windows)
      (cd "$scratch/unzipped" &&
        "$PFXSHIFT_EMULATOR" cmd /c "$1.BAT" </dev/null >/dev/null 2>&1)
      ;;
  esac
}

case $system in
  dos)
    for tool in dosbox mkfs.fat mcopy; do
      if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (packages dosbox, dosfstools, mtools)"
        exit 77
      fi
    done
    trial=$scratch/unzipped/PFXTRY
    floppy=$scratch/A.IMG
    mkfs.fat -C "$floppy" 360 >/dev/null
    mcopy -i "$floppy" "$scratch"/unzipped/* ::
    drive=A:
    ;;
  windows)
    trial=$WINEPREFIX/drive_c/PFXTRY
    rm -rf "$trial"
    drive=C:
    ;;
esac
run_steps TRY
made=$trial/CALLSCRN.CFG
status=0
if [ -f "$made" ]; then
  sed -f "$source/tests/mask_time_stamp.sed" "$made" |
    cmp - "$source/tests/data/example.CFG" || status=1
else
  echo "the steps made no $drive\\PFXTRY\\CALLSCRN.CFG"
  status=1
fi
[ $status = 0 ] && echo "the steps made the example's CALLSCRN.CFG"

# The unattended run, in the same directory: the manual's batch lines as
# they stand, with its Y.TXT, must replace an existing CALLSCRN.CFG, the
# question answered from that file.
tr -d '\r' <"$scratch/unzipped/$manual" |
  awk '/^ *PFXSHIFT < Y.TXT$/ { on = 1 } on { sub(/^ */, ""); print } on && /^:END$/ { exit }' \
    >"$scratch/batch"
if ! grep -q '^:END$' "$scratch/batch"; then
  echo "the manual gives no batch lines for an unattended run"
  status=1
elif [ -d "$trial" ]; then
  echo "the manual's batch lines:"
  cat "$scratch/batch"
  printf 'OLD CONFIGURATION\r\n' >"$made"
  printf 'y\r\n' >"$trial/Y.TXT"
  [ "$system" = dos ] &&
    mcopy -o -i "$floppy" "$made" "$trial/Y.TXT" ::PFXTRY/
  { echo "$drive"; echo "CD \\PFXTRY"; cat "$scratch/batch"; } |
    sed 's/$/\r/' >"$scratch/unzipped/UNATTEND.BAT"
  run_steps UNATTEND
  if sed -f "$source/tests/mask_time_stamp.sed" "$made" |
    cmp -s - "$source/tests/data/example.CFG"; then
    echo "the batch lines replaced CALLSCRN.CFG, answered from Y.TXT"
  else
    echo "the batch lines left CALLSCRN.CFG as it was"
    status=1
  fi
fi
[ "$system" = windows ] && rm -rf "$trial"
exit $status
