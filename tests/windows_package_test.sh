#!/usr/bin/env bash
# Builds the Windows zip with cpack, unpacks it, checks what it holds, and runs the
# unpacked asc2grp.exe and grpview.exe under wine on the sample list.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "windows package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G ZIP -B "$work/package" >/dev/null)
zip=$(ls "$work"/package/asc2grp-*-win64.zip) || fail "cpack made no asc2grp-VERSION-win64.zip"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$zip" "$work/unpacked"
for file in asc2grp.exe grpview.exe README.md LICENSE asc2grp.html grpview.html; do
  [ -s "$work/unpacked/$file" ] || fail "the zip holds no $file"
done
if x86_64-w64-mingw32-objdump -p "$work/unpacked/asc2grp.exe" | grep 'DLL Name' |
  grep -viE 'KERNEL32|msvcrt|SHELL32|USER32|ADVAPI32'; then
  fail "asc2grp.exe needs a DLL that Windows does not bring"
fi

mkdir "$work/run"
cp "$source/examples/phone.txt" "$work/run/"
cd "$work/run"
printf 'phone.txt\nab\n' | "$source/scripts/wine-run" "$work/unpacked/asc2grp.exe" >console.out ||
  fail "the packaged asc2grp.exe did not convert the sample list"
[ "$(stat -c %s AB0.GRP)" = $((2 + 12 * 91)) ] || fail "AB0.GRP has the wrong size"
"$source/scripts/wine-run" "$work/unpacked/grpview.exe" AB0.GRP | head -1 |
  grep -qx 'AB0.GRP: 12 entries' || fail "the packaged grpview.exe did not show AB0.GRP"
echo "windows package test: $(basename "$zip") unpacks and runs"
