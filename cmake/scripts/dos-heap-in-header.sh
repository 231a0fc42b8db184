#!/bin/sh
# Adds BYTES, in 16-byte paragraphs, to what a DOS EXE's header asks for
# past its image (its minimum allocation, the word at offset 10): DOS then
# loads the program only where that memory is free too, and refuses it
# otherwise, as any program too big.
#   dos-heap-in-header.sh PROGRAM.EXE BYTES
set -eu
exe=$1
bytes=$2
minimum=$(od -An -tu2 -j10 -N2 "$exe" | tr -d ' ')
asked=$((minimum + (bytes + 15) / 16))
printf "\\$(printf %03o $((asked % 256)))\\$(printf %03o $((asked / 256)))" |
  dd of="$exe" bs=1 seek=10 count=2 conv=notrunc 2>/dev/null
