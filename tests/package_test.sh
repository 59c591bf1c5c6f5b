#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the .deb, unpacks it with
# dpkg-deb, runs the unpacked binaries on the sample list, and has lintian, Debian's own
# package checker, find no error and no warning in it.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package test: $*" >&2; exit 1; }

command -v dpkg-deb >/dev/null || fail "dpkg-deb not found: apt-get install dpkg"
command -v lintian >/dev/null || fail "lintian not found: apt-get install lintian"

documents="share/man/man1/asc2grp.1.gz share/man/man1/grpview.1.gz
  share/doc/asc2grp/copyright share/doc/asc2grp/changelog.gz"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/asc2grp bin/grpview $documents; do
  [ -e "$work/prefix/$file" ] || fail "cmake --install left no $file"
done

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"
for file in bin/asc2grp bin/grpview $documents; do
  [ -e "$work/root/usr/$file" ] || fail "the package holds no usr/$file"
done
version=$(dpkg-deb -f "$deb" Version)
changelog=$(gzip -dc "$work/root/usr/share/doc/asc2grp/changelog.gz" | head -1)
[[ $changelog == "asc2grp ($version) "* ]] ||
  fail "the changelog's latest entry is '$changelog', not of version $version"
gzip -dc "$work/root/usr/share/man/man1/asc2grp.1.gz" | cmp -s - "$source/man/asc2grp.1" ||
  fail "the packaged man page differs from man/asc2grp.1"

# Informational tags (I:) stay, among them the spelling of the program's own success line.
# lintian leaves caches in its temporary folder: this test's own, which goes at its end.
lint=$(TMPDIR=$work lintian "$deb" 2>&1) || true
if grep -q '^[EW]: ' <<<"$lint"; then
  echo "$lint" >&2
  fail "lintian found errors or warnings in $(basename "$deb")"
fi

mkdir "$work/run"
cp "$source/examples/phone.txt" "$work/run/"
cd "$work/run"
# The programs say the version the package is of.
[ "$("$work/root/usr/bin/asc2grp" --version)" = "asc2grp $version" ] || fail "asc2grp --version"
[ "$("$work/root/usr/bin/grpview" --version)" = "grpview $version" ] || fail "grpview --version"
printf 'phone.txt\nab\n' | "$work/root/usr/bin/asc2grp" >console.out ||
  fail "the packaged asc2grp did not convert the sample list"
[ "$(stat -c %s AB0.GRP)" = $((2 + 12 * 91)) ] || fail "AB0.GRP has the wrong size"
"$work/root/usr/bin/grpview" AB0.GRP | head -1 | grep -qx 'AB0.GRP: 12 entries' ||
  fail "the packaged grpview did not show AB0.GRP"
echo "package test: $(basename "$deb") installs, runs and passes lintian"
