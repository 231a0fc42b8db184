#!/bin/sh
# The manual's steps, typed as written: the package is unzipped, the lines
# with which the manual tries the example are run in that directory (under
# DOSBox's shell, on a 360 KB floppy in A: as a PC without a hard disk
# has it, or under Wine's cmd), and the CALLSCRN.CFG they make must be
# the one that the Linux build makes of the example; then the manual's
# batch lines for an unattended run, with their Y.TXT (and on DOS the
# LEVEL255.COM that the manual's DEBUG lines make), must replace an
# existing CALLSCRN.CFG there, the question answered from that file.
# For msdos or freedos, the manual's batch runs instead on that genuine
# DOS, booted in QEMU, where it must tell each end apart: DOS refusing to
# load PFXSHIFT for want of memory, after a program that ended 0, 1 or
# 130 (MS-DOS keeps that ERRORLEVEL, FreeDOS sets 8), and a run that
# replaced the file, failed before or after the question, or was stopped
# by Ctrl-C, each after a program that ended otherwise.
#   manual_steps.sh dos|msdos|freedos|windows ZIP MANUAL_NAME SOURCE_DIR
# For dos, PFXSHIFT_DOS_LAUNCHER names LAUNCH.EXE (dosbox-run needs it);
# for msdos and freedos, PFXSHIFT_MSDOS_IMAGE names the boot floppy,
# PFXSHIFT_DOS_LAUNCHER LAUNCH.EXE, beside which EAT.EXE is, and
# PFXSHIFT_DOS_MEMORY_KB the memory figure; for windows,
# PFXSHIFT_EMULATOR names wine, and WINEPREFIX its prefix.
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

# The batch lines for an unattended run: from its first line (on DOS
# "@ECHO OFF", on Windows the run itself) to ":END".
tr -d '\r' <"$scratch/unzipped/$manual" |
  awk '/^ *(@ECHO OFF|PFXSHIFT < Y.TXT)$/ { on = 1 } on { sub(/^ */, ""); print } on && /^:END$/ { exit }' \
    >"$scratch/batch"
# On DOS, the lines that make LEVEL255.COM with DEBUG, from "DEBUG" to
# "Q", and the bytes that their E line enters, which the host writes
# where DOS has no DEBUG (DOSBox, the FreeDOS floppy).
tr -d '\r' <"$scratch/unzipped/$manual" |
  awk '/^ *DEBUG$/ { on = 1; next } on { sub(/^ */, ""); print } on && /^Q$/ { exit }' \
    >"$scratch/debug"
level255=$scratch/LEVEL255.COM
sed -n 's/^E 100 //p' "$scratch/debug" | tr ' ' '\n' | grep . |
  while read -r byte; do printf "\\$(printf '%03o' "0x$byte")"; done \
  >"$level255"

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

# --- the batch on MS-DOS 4.00 or FreeDOS, booted in QEMU ---------------
# boot NAME PRELUDE CASE...: boots the image once; AUTOEXEC.BAT runs the
# lines of the file PRELUDE (EAT.EXE, say), then for each CASE, a
# directory of the data floppy B: holding PFXSHIFT.EXE, PREFIXES.TXT,
# CALLSCRN.CFG, Y.TXT, LEVEL255.COM and the manual's batch as
# UNATTEND.BAT, its own lines (CASE/BEFORE: such as a program that ends
# with a given ERRORLEVEL), then the batch, the console on COM1. What the
# console showed for each case goes to CASE.screen, what the disk held
# after to CASE.after/.
boot() {
  name=$1 prelude=$2
  shift 2
  work=$scratch/$name
  mkdir "$work"
  cp "$PFXSHIFT_MSDOS_IMAGE" "$work/boot.img"
  mkfs.fat -C -F 12 -f 2 -r 224 -s 1 -S 512 -M 0xF0 -g 2/18 \
    "$work/data.img" 1440 >/dev/null
  printf 'BREAK=OFF\r\nFILES=20\r\nSHELL=A:\\COMMAND.COM A:\\ /P\r\n' \
    >"$work/CONFIG.SYS"
  {
    echo "@ECHO OFF"
    cat "$prelude"
    echo "CTTY COM1"
    for case in "$@"; do
      echo "B:"
      echo "CD \\$(basename "$case")"
      cat "$case/BEFORE"
      echo "ECHO ==$(basename "$case")=="
      echo "CALL UNATTEND.BAT"
    done
    echo "ECHO ==END=="
    echo "A:"
    echo "A:\\POWEROFF.COM"
  } | sed 's/$/\r/' >"$work/AUTOEXEC.BAT"
  printf '\260\000\346\364\372\364\353\375' >"$work/POWEROFF.COM"
  mcopy -o -i "$work/boot.img" "$work/CONFIG.SYS" "$work/AUTOEXEC.BAT" \
    "$work/POWEROFF.COM" "$tools/EAT.EXE" "$scratch/END1.COM" \
    "$scratch/END130.COM" ::
  for case in "$@"; do
    mmd -i "$work/data.img" "::$(basename "$case")"
    for file in "$case"/*.*; do
      mcopy -i "$work/data.img" "$file" "::$(basename "$case")/"
    done
    for marked in $(cat "$case/READ-ONLY" 2>/dev/null); do
      mattrib -i "$work/data.img" +r "::$(basename "$case")/$marked"
    done
  done
  timeout 120 qemu-system-i386 -cpu 486 -m 4 -display none -no-reboot \
    -rtc base=2024-06-01T12:00:00,clock=vm \
    -drive "file=$work/boot.img,if=floppy,index=0,format=raw" \
    -drive "file=$work/data.img,if=floppy,index=1,format=raw" \
    -boot a -serial "file:$work/serial" -parallel none -net none \
    -monitor none -device isa-debug-exit,iobase=0xf4,iosize=0x04 \
    >"$work/qemu.log" 2>&1
  for case in "$@"; do
    tr -d '\r' <"$work/serial" | awk -v mark="==$(basename "$case")==" '
      $0 == mark { on = 1; next }
      on && /^==(C[0-9]+|END)==$/ { exit }
      on { print }' >"$case.screen"
    mkdir "$case.after"
    mcopy -n -i "$work/data.img" "::$(basename "$case")/*" "$case.after/" \
      2>/dev/null
  done
}

# new_case NAME BEFORE: a BBS directory with the example, an old
# CALLSCRN.CFG, Y.TXT, the package's PFXSHIFT.EXE, LEVEL255.COM (made on
# MS-DOS by DEBUG as the manual says, else by the host) and the batch;
# BEFORE is what runs before the batch, such as END1.COM.
new_case() {
  dir=$scratch/cases/$1
  mkdir -p "$dir"
  cp "$scratch/unzipped/PFXSHIFT.EXE" "$dir/"
  cp "$scratch/unzipped/EXAMPLE.TXT" "$dir/PREFIXES.TXT"
  printf 'OLD CONFIGURATION\r\n' >"$dir/CALLSCRN.CFG"
  printf 'y\r\n' >"$dir/Y.TXT"
  sed 's/$/\r/' "$scratch/batch" >"$dir/UNATTEND.BAT"
  if [ "$system" = msdos ]; then
    sed 's/$/\r/' "$scratch/debug" >"$dir/DEBUG.TXT"
    echo 'A:\DEBUG.COM < DEBUG.TXT > NUL' >"$dir/BEFORE"
  else
    cp "$level255" "$dir/LEVEL255.COM"
    : >"$dir/BEFORE"
  fi
  printf '%s\n' "$2" >>"$dir/BEFORE"
}

# expect NAME CONFIG LINE...: the case NAME left CALLSCRN.CFG as CONFIG
# (old or new), and its screen holds each LINE as a whole line, in order.
expect() {
  case_name=$1 dir=$scratch/cases/$1 config=$2
  shift 2
  why=
  if sed -f "$source/tests/mask_time_stamp.sed" "$dir.after/CALLSCRN.CFG" |
    cmp -s - "$source/tests/data/example.CFG"; then
    found=new
  elif printf 'OLD CONFIGURATION\r\n' | cmp -s - "$dir.after/CALLSCRN.CFG"; then
    found=old
  else
    found=other
  fi
  [ "$found" = "$config" ] || why="$why; CALLSCRN.CFG is $found, not $config"
  rest=$dir.screen
  for line in "$@"; do
    at=$(grep -n -x -F -- "$line" "$rest" | head -1 | cut -d: -f1)
    if [ -z "$at" ]; then
      why="$why; no line '$line' (in order)"
      break
    fi
    tail -n "+$((at + 1))" "$rest" >"$rest.rest"
    rest=$rest.rest
  done
  if [ -n "$why" ]; then
    echo "FAILED: $case_name$why; the screen:"
    sed 's/^/    /' "$dir.screen"
    failures=$((failures + 1))
  else
    echo "PASSED: $case_name"
  fi
}

case $system in
  msdos | freedos)
    for tool in qemu-system-i386 mkfs.fat mcopy mattrib mmd; do
      if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (packages qemu-system-x86, dosfstools, mtools)"
        exit 77
      fi
    done
    if ! grep -q '^:END$' "$scratch/batch" || ! [ -s "$level255" ]; then
      echo "the manual gives no batch lines, or no DEBUG lines that make LEVEL255.COM"
      exit 1
    fi
    echo "the manual's batch lines:"
    cat "$scratch/batch"
    tools=$(dirname "${PFXSHIFT_DOS_LAUNCHER:?names LAUNCH.EXE}")
    kilobytes=${PFXSHIFT_DOS_MEMORY_KB:?the memory figure}
    # Programs that end with ERRORLEVEL 1 and 130: MOV AX,4C01 or 4C82
    # and INT 21.
    printf '\270\001\114\315\041' >"$scratch/END1.COM"
    printf '\270\202\114\315\041' >"$scratch/END130.COM"
    # The refused loads: EAT.EXE leaves 1 KB less than the figure, and a
    # program ends 0 (EAT itself), 1 or 130 just before the batch.
    echo "A:\EAT.EXE $((kilobytes - 1))" >"$scratch/eat"
    new_case C1 ""
    new_case C2 'A:\END1.COM'
    new_case C3 'A:\END130.COM'
    # Every other end, with memory to spare: replaced; failed at the
    # write (a read-only CALLSCRN.CFG) and before the question (no
    # PREFIXES.TXT), each message then ends its line; and stopped by
    # Ctrl-C, played by a stand-in PFXSHIFT.COM that ends 130, which DOS
    # runs before PFXSHIFT.EXE (the program's own 130 is proven by the
    # Ctrl-C tests).
    new_case C4 'A:\END130.COM'
    new_case C5 'A:\END130.COM'
    echo CALLSCRN.CFG >"$scratch/cases/C5/READ-ONLY"
    new_case C6 'A:\END1.COM'
    rm "$scratch/cases/C6/PREFIXES.TXT"
    new_case C7 'A:\END1.COM'
    printf '\270\202\114\315\041' >"$scratch/cases/C7/PFXSHIFT.COM"
    : >"$scratch/none"
    failures=0
    boot refused-after-0 "$scratch/eat" "$scratch/cases/C1" &
    boot refused-after-1 "$scratch/eat" "$scratch/cases/C2" &
    boot refused-after-130 "$scratch/eat" "$scratch/cases/C3" &
    boot every-other-end "$scratch/none" "$scratch/cases/C4" \
      "$scratch/cases/C5" "$scratch/cases/C6" "$scratch/cases/C7" &
    wait
    notrun="DOS did not run PFXSHIFT: CALLSCRN.CFG is unchanged."
    if [ "$system" = msdos ]; then
      refusal="Program too big to fit in memory"
      for c in C1 C2 C3 C4; do
        cmp -s "$scratch/cases/$c.after/LEVEL255.COM" "$level255" ||
          { echo "FAILED: DEBUG did not make LEVEL255.COM as the manual says in $c"; failures=$((failures + 1)); }
      done
    else
      refusal=
    fi
    for c in C1 C2 C3; do
      if [ -n "$refusal" ]; then
        expect "$c" old "$refusal" "$notrun"
      else
        expect "$c" old "$notrun"
      fi
      grep -q -e "PFXSHIFT failed" -e "Stopped by" -e "ERRORLEVEL 0" \
        "$scratch/cases/$c.screen" &&
        { echo "FAILED: $c also said another end"; failures=$((failures + 1)); }
    done
    expect C4 new "ERRORLEVEL 0: PFXSHIFT's last line above tells."
    expect C5 old \
      "The file CALLSCRN.CFG already exists.  Overwrite? (y/N): Write failed on file: CALLSCRN.CFG" \
      "PFXSHIFT failed: CALLSCRN.CFG is unchanged."
    expect C6 old "Open failed on file: PREFIXES.TXT" \
      "PFXSHIFT failed: CALLSCRN.CFG is unchanged."
    expect C7 old "Stopped by Ctrl-C: CALLSCRN.CFG is unchanged."
    [ "$failures" = 0 ]
    exit $?
    ;;
esac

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
if ! grep -q '^:END$' "$scratch/batch"; then
  echo "the manual gives no batch lines for an unattended run"
  status=1
elif [ -d "$trial" ]; then
  echo "the manual's batch lines:"
  cat "$scratch/batch"
  printf 'OLD CONFIGURATION\r\n' >"$made"
  printf 'y\r\n' >"$trial/Y.TXT"
  if [ "$system" = dos ]; then
    cp "$level255" "$trial/LEVEL255.COM"
    mcopy -o -i "$floppy" "$made" "$trial/Y.TXT" "$trial/LEVEL255.COM" \
      ::PFXTRY/
  fi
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
