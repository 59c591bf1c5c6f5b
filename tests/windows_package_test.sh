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
python3 - "$zip" "$work/unpacked" "$source/README.md" <<'CHECK' || fail "the zip's texts are wrong"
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

# README.txt's tables are written from the programs' own, to which README.md's tables are
# held: every report with its cause, every site, status and message of those stands in
# README.txt too, each part that differs from run to run in angle brackets there.
def words(text):
    return " ".join(text.replace("`", "").split())

def rows(markdown, header):
    lines = markdown.splitlines()
    start = lines.index(header) + 2
    found = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        found.append([cell.strip().replace("`", "") for cell in line.strip("|").split(" | ")])
    return found

def filled(shown, template):
    pattern = re.escape(template)
    pattern = re.sub(r"<[a-zA-Z]+>", ".+", pattern.replace(r"\<", "<").replace(r"\>", ">"))
    return re.fullmatch(pattern, shown) is not None

with open(sys.argv[3], encoding="utf-8") as f:
    markdown = f.read()
lines = [line.strip() for line in readme.splitlines()]
flat = words(readme)
templates = [line for line in lines if "<" in line] + lines
for report, cause in rows(markdown, "| report | cause |"):
    if not any(filled(report, line) for line in templates):
        wrong.append(f"README.txt lacks the report {report}")
    elif words(cause) not in flat:
        wrong.append(f"README.txt lacks the cause of {report}: {cause}")
for site, check in rows(markdown, "| site | check |"):
    if f"{site}  {check}" not in lines:
        wrong.append(f"README.txt lacks the site {site}")
for status, meaning in rows(markdown, "| exit status | what happened |"):
    said = "Any other ERRORLEVEL" if status == "any other" else f"ERRORLEVEL {status}"
    if words(f"{said}: {meaning}") not in flat:
        wrong.append(f"README.txt lacks the status {status}")
# A message stands two blanks in, its further lines six.
messages = []
for line in readme.splitlines():
    if line.startswith("      ") and messages:
        messages[-1] += " " + line.strip()
    elif line.startswith("  ") and line[2:3] != " ":
        messages.append(line.strip())
for message, _ in rows(markdown, "| message | when |"):
    message = message.replace("\\|", "|")
    if not any(filled(words(message), words(line)) for line in messages):
        wrong.append(f"README.txt lacks the message {message}")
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
