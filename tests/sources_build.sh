#!/bin/sh
# The sources that the FreeDOS package carries build the program with the
# README's first command, run-example, which translates the example: a
# Sysop with the package alone can rebuild what it holds.
#   sources_build.sh PFXSHIFT.ZIP SOURCE_DIR
set -eu
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cmake -E tar xf "$zip"
cmake -E tar xf SOURCE/PFXSHIFT/SOURCES.ZIP
cd pfxshift-*
./run-example >"$scratch/shown"
grep -q '^=== exit status: 0$' "$scratch/shown"
# The program it built writes the example's configuration byte for byte.
program=$PWD/build-program/pfxshift
mkdir "$scratch/try"
cp examples/PREFIXES.TXT "$scratch/try/"
(cd "$scratch/try" && "$program" </dev/null >/dev/null 2>&1)
sed -f "$source/tests/mask_time_stamp.sed" "$scratch/try/CALLSCRN.CFG" |
  cmp - "$source/tests/data/example.CFG"
echo "the sources in $(basename "$zip") build a working pfxshift"
