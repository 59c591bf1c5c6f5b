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
# What the zip holds, and its texts, as a Windows user opens them: README.txt and
# LICENSE.txt Windows text (plain ASCII, every line ended by CR LF, as Notepad of any age
# shows it), README.txt naming every file of the zip and no other: no file of the source
# tree, no man page by its section, no name the zip lacks; and the manual pages named so
# that none is taken for the page in a browser, asc2grp.html, their links leading to files
# of the zip.
python3 - "$zip" "$work/unpacked" <<'CHECK' || fail "the zip's names or texts are wrong"
import os, re, sys, zipfile

names = sorted(zipfile.ZipFile(sys.argv[1]).namelist())
unpacked = sys.argv[2]
wrong = []
expected = sorted(["asc2grp.exe", "grpview.exe", "README.txt", "LICENSE.txt",
                   "asc2grp-manual.html", "grpview-manual.html"])
if names != expected:
    wrong.append(f"the zip holds {names}, not {expected}")
for name in names:
    if os.path.getsize(os.path.join(unpacked, name)) == 0:
        wrong.append(f"{name} is empty")
for text in ("README.txt", "LICENSE.txt"):
    with open(os.path.join(unpacked, text), "rb") as f:
        content = f.read()
    bad = re.search(rb"[^\t\r\n\x20-\x7e]|\r(?!\n)|(?<!\r)\n", content)
    if bad or not content.endswith(b"\r\n"):
        wrong.append(f"{text} is not Windows text (at byte {bad.start() if bad else len(content)})")
with open(os.path.join(unpacked, "README.txt"), "rb") as f:
    readme = f.read().decode("ascii", "replace")
for name in names:
    if name not in readme:
        wrong.append(f"README.txt does not name {name}")
pointers = re.findall(r"[\w.-]+\.(?:exe|html?|md|pdf|1)\b|\b(?:README|LICENSE)(?:\.\w+)?\b",
                      readme, re.IGNORECASE)
for pointer in pointers:
    if pointer not in names:
        wrong.append(f"README.txt names {pointer}, which the zip lacks")
for pointer in re.findall(r"(?<![\w/])[\w.-]+/[\w./-]*|\b[\w-]+\([1-8]\)", readme):
    wrong.append(f"README.txt points at {pointer}, which the zip lacks")
for page in ("asc2grp-manual.html", "grpview-manual.html"):
    if page not in names:
        continue
    with open(os.path.join(unpacked, page), encoding="utf-8") as f:
        for link in re.findall(r'href="([^"#][^"]*)"', f.read()):
            if not re.match(r"[a-z]+:", link) and link not in names:
                wrong.append(f"{page} links to {link}, which the zip lacks")
for line in wrong:
    print(f"windows package test: {line}", file=sys.stderr)
sys.exit(1 if wrong else 0)
CHECK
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
