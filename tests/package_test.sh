#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the .deb, unpacks it with
# dpkg-deb, and runs the unpacked binaries on the sample list.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/asc2grp bin/grpview share/man/man1/asc2grp.1 share/man/man1/grpview.1; do
  [ -e "$work/prefix/$file" ] || fail "cmake --install left no $file"
done

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/asc2grp usr/bin/grpview usr/share/man/man1/asc2grp.1 usr/share/man/man1/grpview.1; do
  [ -e "$work/root/$file" ] || fail "the package holds no $file"
done

mkdir "$work/run"
cp "$source/examples/phone.txt" "$work/run/"
cd "$work/run"
version=$(sed -n 's/.*ProgramVersion = "\(.*\)".*/\1/p' "$build/generated/version.h")
[ "$("$work/root/usr/bin/asc2grp" --version)" = "asc2grp $version" ] || fail "asc2grp --version"
[ "$("$work/root/usr/bin/grpview" --version)" = "grpview $version" ] || fail "grpview --version"
printf 'phone.txt\nab\n' | "$work/root/usr/bin/asc2grp" >console.out ||
  fail "the packaged asc2grp did not convert the sample list"
[ "$(stat -c %s AB0.GRP)" = $((2 + 12 * 91)) ] || fail "AB0.GRP has the wrong size"
"$work/root/usr/bin/grpview" AB0.GRP | head -1 | grep -qx 'AB0.GRP: 12 entries' ||
  fail "the packaged grpview did not show AB0.GRP"
echo "package test: $(basename "$deb") installs and runs"
