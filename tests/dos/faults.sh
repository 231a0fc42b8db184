#!/bin/sh
# The faults of a DOS disk, met by PFXSHIFT.EXE under DOSBox: each must end
# with "Write failed on file: CALLSCRN.CFG" and status 1, the old file
# unchanged and no temporary file left. The disks are FAT floppy images
# made with mkfs.fat and filled and read back with mtools, so that DOS's
# own FAT driver (DOSBox's) stands between the program and the disk.
#   faults.sh PFXSHIFT.EXE
set -u
. "$(dirname "$0")/common.sh"
program=$1
skipped=0
trap 'chattr -i "$scratch/locked" 2>/dev/null; rm -rf "$scratch"' EXIT

for tool in mkfs.fat mcopy mattrib mdir mtype; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (packages dosfstools, mtools)"
    exit 77
  fi
done

printf 'THISCOD 212\r\nBADNUM 555-1234\r\n' >"$scratch/PREFIXES.TXT"
printf 'OLD CONFIGURATION\r\n' >"$scratch/CALLSCRN.CFG"
printf "$banner$warning$write_failed" >"$scratch/expected.err"
printf "$question" >"$scratch/expected.out"

# check NAME STATUS LISTING OLD_FILE: compares the last run with what a
# failed write must leave.
check() {
  ok=1
  cmp -s "$scratch/out" "$scratch/expected.out" || { echo "$1: standard output differs:"; od -c "$scratch/out" | head; ok=0; }
  cmp -s "$scratch/err" "$scratch/expected.err" || { echo "$1: standard error differs:"; od -c "$scratch/err" | tail -5; ok=0; }
  [ "$2" = 1 ] || { echo "$1: status $2, not 1"; ok=0; }
  [ "$3" = "$5" ] || { echo "$1: the disk holds '$3', not '$5'"; ok=0; }
  cmp -s "$4" "$scratch/CALLSCRN.CFG" || { echo "$1: the old CALLSCRN.CFG changed"; ok=0; }
  verdict "$1" "$ok"
}

# on_image NAME SETUP: a 360 KB floppy with the input and an old file,
# changed by SETUP (a shell command on $image), then the program run on it.
on_image() {
  image=$scratch/$1.img
  rm -f "$image"
  mkfs.fat -C "$image" 360 >/dev/null
  mcopy -i "$image" "$scratch/PREFIXES.TXT" "$scratch/CALLSCRN.CFG" ::
  eval "$2"
  echo y | PFXSHIFT_DOS_DISK=$image "$here/dosbox-run" "$program" \
    >"$scratch/out" 2>"$scratch/err"
  status=$?
  listing=$(mdir -i "$image" -b :: | sed 's|^::/||' | sort | tr '\n' ' ')
  mtype -i "$image" ::CALLSCRN.CFG >"$scratch/after"
}

fill='free=$(mdir -i "$image" :: | grep "bytes free" | tr -dc 0-9)
head -c "$free" /dev/zero >"$scratch/FILLER"
mcopy -i "$image" "$scratch/FILLER" ::'
on_image full "$fill"
check "a full disk" "$status" "$listing" "$scratch/after" \
  "CALLSCRN.CFG FILLER PREFIXES.TXT "

on_image readonly 'mattrib -i "$image" +r ::CALLSCRN.CFG'
check "a read-only CALLSCRN.CFG" "$status" "$listing" "$scratch/after" \
  "CALLSCRN.CFG PREFIXES.TXT "

on_image directory 'mdel -i "$image" ::CALLSCRN.CFG; mmd -i "$image" ::CALLSCRN.CFG
mcopy -i "$image" "$scratch/CALLSCRN.CFG" ::CALLSCRN.CFG/KEEP'
mtype -i "$image" ::CALLSCRN.CFG/KEEP >"$scratch/after"
check "a directory named CALLSCRN.CFG" "$status" "$listing" "$scratch/after" \
  "CALLSCRN.CFG/ PREFIXES.TXT "

# DOSBox 0.74 cannot mount a floppy image write-protected, so the disk
# that refuses writes is a host directory that even root cannot write.
locked=$scratch/locked
mkdir "$locked"
cp "$scratch/PREFIXES.TXT" "$scratch/CALLSCRN.CFG" "$locked/"
if chattr +i "$locked" 2>/dev/null; then
  (cd "$locked" && echo y | "$here/dosbox-run" "$program" \
    >"$scratch/out" 2>"$scratch/err")
  status=$?
  listing=$(ls "$locked" | tr '\n' ' ')
  check "a disk that refuses every write" "$status" "$listing" \
    "$locked/CALLSCRN.CFG" "CALLSCRN.CFG PREFIXES.TXT "
  chattr -i "$locked"
else
  echo "SKIPPED: a disk that refuses every write (chattr +i needs root and ext4)"
  skipped=$((skipped + 1))
fi

# Ctrl-C and the disk errors that DOSBox's disks cannot give (a
# write-protected disk, a drive not ready, a read fault) are raised by
# LAUNCH's hook instead: ctrl_c_and_disk_errors.sh.
echo "$passed passed, $failures failed, $skipped skipped"
[ "$failures" = 0 ]
