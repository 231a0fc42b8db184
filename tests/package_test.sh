#!/bin/sh
# Builds the Debian package and the tarball for the processor ARCH (as
# Debian names it), unpacks each into a scratch root and translates the
# example with the pfxshift found there, under $PFXSHIFT_EMULATOR if set
# (qemu-user, with QEMU_LD_PREFIX). With PACKAGE_DIR, the two already made
# there are checked instead.
#   package_test.sh BUILD_DIR SOURCE_DIR ARCH [PACKAGE_DIR]
set -eu
build=$1
source=$2
arch=$3
packages=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mask_script=$(cd "$(dirname "$0")" && pwd)/mask_time_stamp.sed
. "$(dirname "$0")/data/program_texts.sh"
mask() {
  sed -f "$mask_script" "$1"
}

translate() {  # translate ROOT: run ROOT's pfxshift on the example
  run=$scratch/run-$(basename "$1")
  mkdir "$run"
  cp "$source/examples/PREFIXES.TXT" "$run/"
  (cd "$run" && ${PFXSHIFT_EMULATOR:+"$PFXSHIFT_EMULATOR"} \
    "$1/usr/bin/pfxshift" </dev/null >stdout 2>stderr)
  mask "$run/CALLSCRN.CFG" >"$run/masked"
  cmp "$run/masked" "$source/tests/data/example.CFG"
  cmp "$run/stderr" "$source/tests/data/example.stderr"
  printf "$done_line" | cmp "$run/stdout" -
}

if [ -n "$packages" ]; then
  cd "$packages"
else
  cd "$build"
  cpack -G DEB >"$scratch/cpack-deb.log"
  cpack -G TGZ >"$scratch/cpack-tgz.log"
fi

deb=$(ls pfxshift_*_"$arch".deb)
tarball=$(ls pfxshift-*-"$arch".tar.gz)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ]
dpkg-deb -x "$deb" "$scratch/deb"
docs="usr/share/man/man1/pfxshift.1.gz usr/share/doc/pfxshift/README.md
  usr/share/doc/pfxshift/copyright usr/share/doc/pfxshift/changelog.gz
  usr/share/doc/pfxshift/examples/PREFIXES.TXT"
for file in usr/bin/pfxshift $docs; do
  test -f "$scratch/deb/$file" || { echo "missing in $deb: $file"; exit 1; }
done
cmp "$scratch/deb/usr/share/doc/pfxshift/examples/PREFIXES.TXT" \
  "$source/examples/PREFIXES.TXT"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Depends
# The C library alone, whatever the processor.
needed=$(readelf -d "$scratch/deb/usr/bin/pfxshift" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$arch: pfxshift needs $(echo $needed), $(wc -c <"$scratch/deb/usr/bin/pfxshift") bytes"
# (A sanitizer's runtime brings libraries of its own: PFXSHIFT_SANITIZED.)
for library in $needed; do
  case $library in
    libc.so.6 | ld-linux*) ;;
    *)
      [ -n "${PFXSHIFT_SANITIZED:-}" ] && continue
      echo "the $arch pfxshift needs $library, not only the C library"
      exit 1
      ;;
  esac
done
translate "$scratch/deb"

# Debian's own checker: every error or warning fails the test.
if command -v lintian >/dev/null; then
  lintian --allow-root --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 ||
    true
  cat "$scratch/lintian"
  if grep -q '^[EW]: ' "$scratch/lintian"; then
    echo "lintian reports errors or warnings on $deb"
    exit 1
  fi
else
  echo "lintian is not installed: the package was not checked by it"
fi

mkdir "$scratch/tgz"
tar -xzf "$tarball" -C "$scratch/tgz"
root=$(ls -d "$scratch"/tgz/pfxshift-*)
# A README at its top, for whoever unpacks it anywhere, and none in the
# Debian package, whose top is the system's /.
cmp "$root/README" "$source/packaging/tarball-README"
for file in $docs; do
  test -f "$root/${file#usr/}" || { echo "missing in the tarball: $file"; exit 1; }
done
# The README's steps, typed as written where the tarball was unpacked (in
# a scratch directory of their own in place of /tmp/pfxtry).
awk '/^  here=\$PWD$/ { on = 1 } on && /^$/ { exit } on' "$root/README" |
  sed "s|/tmp/pfxtry|$scratch/pfxtry|g" >"$scratch/steps"
grep -q 'bin/pfxshift' "$scratch/steps"
if [ -z "${PFXSHIFT_EMULATOR:-}" ]; then
  (cd "$root" && sh "$scratch/steps" </dev/null >/dev/null 2>&1)
else
  # The same, with the program under the emulator.
  sed 's|"$here/bin/pfxshift"|"$PFXSHIFT_EMULATOR" "$here/bin/pfxshift"|' \
    "$scratch/steps" >"$scratch/steps.emulated"
  (cd "$root" && sh "$scratch/steps.emulated" </dev/null >/dev/null 2>&1)
fi
mask "$scratch/pfxtry/CALLSCRN.CFG" | cmp - "$source/tests/data/example.CFG"
# The README's own lines for the tarball, as they stand, from a directory
# where the tarball of this build is build-program/'s.
mkdir -p "$scratch/readme/build-program"
cp "$tarball" "$scratch/readme/build-program/"
awk '/^tar -xzf build-program\// { on = 1 } on && /^```/ { exit } on' \
  "$source/README.md" | sed "s/amd64/$arch/g" >"$scratch/readme-steps"
grep -q "bin/pfxshift" "$scratch/readme-steps"
(cd "$scratch/readme" && PFXSHIFT_EMULATOR=${PFXSHIFT_EMULATOR:-} \
  MANPAGER=cat sh -c '
    while read -r line; do
      case $line in
        */bin/pfxshift) ${PFXSHIFT_EMULATOR:+"$PFXSHIFT_EMULATOR"} $line \
          </dev/null >program.out 2>program.err ;;
        *) eval "$line" >>steps.out ;;
      esac
    done' <"$scratch/readme-steps")
grep -q "PFXSHIFT.EXE - Version" "$scratch/readme/program.err"
tr -s ' ' <"$scratch/readme/steps.out" | grep -q 'turn a CBV prefix file'
mkdir "$scratch/tgzroot"
mv "$root" "$scratch/tgzroot/usr"
test -f "$scratch/tgzroot/usr/share/man/man1/pfxshift.1.gz"
translate "$scratch/tgzroot"
echo "both packages for $arch translate the example"
