#!/bin/sh
# Translates one input with the host program and with the cross-built one
# under $PFXSHIFT_EMULATOR, and compares standard output, standard error and
# CALLSCRN.CFG byte for byte (the generated-by line's time stamp masked).
#   same_bytes.sh HOST_PROGRAM CROSS_PROGRAM PREFIXES.TXT
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mask_script=$(cd "$(dirname "$0")" && pwd)/../mask_time_stamp.sed
mask() {
  sed -f "$mask_script" "$1"
}
for side in host cross; do
  mkdir "$scratch/$side"
  cp "$3" "$scratch/$side/PREFIXES.TXT"
done
(cd "$scratch/host" && "$1" </dev/null >stdout 2>stderr) || true
(cd "$scratch/cross" && "$PFXSHIFT_EMULATOR" "$2" </dev/null >stdout 2>stderr) || true
for file in stdout stderr; do
  cmp "$scratch/host/$file" "$scratch/cross/$file"
done
mask "$scratch/host/CALLSCRN.CFG" >"$scratch/host.cfg"
mask "$scratch/cross/CALLSCRN.CFG" >"$scratch/cross.cfg"
cmp "$scratch/host.cfg" "$scratch/cross.cfg"
echo "same bytes from both programs"
