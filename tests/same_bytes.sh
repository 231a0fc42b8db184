#!/bin/sh
# The differential test of a cross build: runs the host program and the
# cross-built one (under $PFXSHIFT_EMULATOR) on the same cases and compares
# standard output, standard error, the exit status and CALLSCRN.CFG byte
# for byte, the generated-by line's time stamp masked.
#   same_bytes.sh HOST_PROGRAM CROSS_PROGRAM SOURCE_DIR
# With PFXSHIFT_CASES_TO set, it only copies the cases into that directory,
# for the browser's tests, which run the page on them.
set -u
host=$1
cross=$2
source=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mask_script=$source/tests/mask_time_stamp.sed
cases=$scratch/cases
mkdir "$cases"

# Each case is a directory: PREFIXES.TXT (if any), CALLSCRN.CFG (if any),
# answer (standard input) and args (the arguments, if any).
new_case() {
  mkdir "$cases/$1"
  : >"$cases/$1/answer"
  : >"$cases/$1/args"
}
new_case example
cp "$source/examples/PREFIXES.TXT" "$cases/example/"
for answer in y n; do
  new_case "typical-answer-$answer"
  printf 'THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n' \
    >"$cases/typical-answer-$answer/PREFIXES.TXT"
  printf 'SystemAreaCode:\r\n999\r\n\r\n' \
    >"$cases/typical-answer-$answer/CALLSCRN.CFG"
  printf '%s\r\n' "$answer" >"$cases/typical-answer-$answer/answer"
done
new_case dashes
printf 'BADNUM -\r\nBADNUM 5551234\r\nPREFIX --\r\n' >"$cases/dashes/PREFIXES.TXT"
new_case every-list-full
awk 'BEGIN {
  printf "THISCOD 212\r\nPFXTYP 1\r\n"
  split("BADCOD APPCOD BADPFX PREFIX BADNUM", keywords, " ")
  for (k = 1; k <= 5; k++)
    for (i = 0; i < 600; i++)
      printf "%s %d-%03d ; entry %d\r\n", keywords[k], 5, i, i
}' >"$cases/every-list-full/PREFIXES.TXT"
# The inputs that bench/dos-speed times: every list full without dashes,
# the same in lower case (ignored), comment lines and empty lines.
new_case every-list-plain
awk 'BEGIN {
  printf "THISCOD 212\r\nPFXTYP 1\r\n"
  split("BADCOD APPCOD BADPFX PREFIX BADNUM", keywords, " ")
  for (k = 1; k <= 5; k++)
    for (i = 0; i < 600; i++)
      printf "%s %d\r\n", keywords[k], 1000 + i
}' >"$cases/every-list-plain/PREFIXES.TXT"
new_case lower-case
tr 'A-Z' 'a-z' <"$cases/every-list-plain/PREFIXES.TXT" \
  >"$cases/lower-case/PREFIXES.TXT"
new_case comment-lines
awk 'BEGIN {
  for (n = 0; n < 250 * 1024; n += 64)
    printf "; a comment line of the dialling rules, kept as it was: %04d\r\n", n % 10000
}' >"$cases/comment-lines/PREFIXES.TXT"
new_case empty-lines
awk 'BEGIN { for (n = 0; n < 200 * 1024; n += 2) printf "\r\n" }' \
  >"$cases/empty-lines/PREFIXES.TXT"
# Line numbers past 32,767 and 65,535, which a 16-bit count cannot hold.
new_case late-line-numbers
awk 'BEGIN {
  for (n = 1; n < 40000; n++) printf "\r\n"
  printf "BADNUM 555-1234\r\n"
  for (n = 40001; n < 70000; n++) printf "\r\n"
  printf "BADPFX 9-7-6\r\n"
}' >"$cases/late-line-numbers/PREFIXES.TXT"
new_case one-too-many
cp "$cases/every-list-full/PREFIXES.TXT" "$cases/one-too-many/"
printf 'BADNUM 5551234\r\n' >>"$cases/one-too-many/PREFIXES.TXT"
new_case long-lines
awk 'BEGIN {
  line = ""; for (i = 0; i < 80; i++) line = line "x"
  printf "%s\r\n", line                       # exactly 80: two pieces
  printf "%sBADNUM 5551234\r\n", substr(line, 1, 73)
  printf "%sBADCOD 2-1-2 and more text\r\n", line
  printf "#%sAPPCOD 800\r\n", substr(line, 1, 79)
}' >"$cases/long-lines/PREFIXES.TXT"
new_case ctrl-z
printf 'THISCOD 212\r\nBADNUM 5551234\r\n\032BADCOD 999\r\n' \
  >"$cases/ctrl-z/PREFIXES.TXT"
new_case usage
echo "extra" >"$cases/usage/args"
new_case no-input
if [ -n "${PFXSHIFT_CASES_TO:-}" ]; then
  cp -R "$cases"/. "$PFXSHIFT_CASES_TO"
  exit 0
fi

failures=0
passed=0
for dir in "$cases"/*; do
  name=$(basename "$dir")
  for side in host cross; do
    run=$scratch/$side-$name
    mkdir "$run"
    find "$dir" -maxdepth 1 -name '*.*' -exec cp {} "$run/" \;
    args=$(cat "$dir/args")
    if [ "$side" = host ]; then
      (cd "$run" && "$host" $args <"$dir/answer" >stdout 2>stderr)
    else
      (cd "$run" && ${PFXSHIFT_EMULATOR:+"$PFXSHIFT_EMULATOR"} "$cross" $args <"$dir/answer" \
        >stdout 2>stderr)
    fi
    echo $? >"$run/status"
    if [ -f "$run/CALLSCRN.CFG" ]; then
      sed -f "$mask_script" "$run/CALLSCRN.CFG" >"$run/config"
    else
      echo "(no CALLSCRN.CFG)" >"$run/config"
    fi
    ls "$run" >"$run/listing"
  done
  ok=1
  for file in stdout stderr status config listing; do
    if ! cmp -s "$scratch/host-$name/$file" "$scratch/cross-$name/$file"; then
      echo "$name: $file differs"
      cmp "$scratch/host-$name/$file" "$scratch/cross-$name/$file"
      ok=0
    fi
  done
  if [ $ok = 1 ]; then
    echo "PASSED: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failures=$((failures + 1))
  fi
done
echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
