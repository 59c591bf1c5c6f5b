#!/usr/bin/env python3
"""End-to-end cases of grpview, and the round trip through a list and back.

Usage: grpview_end_to_end_test.py [--run-with WINE-RUN | --web-runner RUNNER]
       PATH-TO-grpview PATH-TO-asc2grp [unittest options]
--run-with runs the Windows .exe files through WINE-RUN; --web-runner runs the page's
WebAssembly through RUNNER (web/node_runner.mjs).
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from typing import List

GRPVIEW = ""
ASC2GRP = ""
# What starts the programs: nothing for the host's own, wine for the Windows .exe files,
# node for the page's WebAssembly.
RUN_WITH: List[str] = []
HOST = "posix"  # or "windows", "web": whose rules the programs follow


def entry(column1: bytes, column3: bytes) -> bytes:
    return (column1.ljust(20) + b"\0" + b" " * 27 + b"\0" + column3.ljust(27) + b"\0"
            + b" " * 8 + b"\0" + b"J\0\0\0\0")


THREE = (b"\x03\x00" + entry(b"Anders, Birgit", b"Harbour Road 12")
         + entry(b"Br\x81ck, J\x94rg", b"Stra\xe1e 4") + entry(b"Tab\tinside", b"x"))
HEADING = (b" #  column 1             | column 2                    | column 3"
           b"                    | column 4\n")


# The system's own words for a missing file, a full disk and a pipe whose reader has gone:
# the C library's on POSIX, those wine gives the Windows build.
POSIX_REASONS = {"missing": b"No such file or directory", "full": b"No space left on device",
                 "gone": b"Broken pipe"}
WINE_REASONS = {"missing": b"File not found.", "full": b"Disk full.",
                "gone": b"Pipe not connected."}
REASONS = POSIX_REASONS


class GroupView(unittest.TestCase):
    maxDiff = 5000

    def setUp(self) -> None:
        self.folder = tempfile.mkdtemp(prefix="grpview-e2e-")

    def tearDown(self) -> None:
        shutil.rmtree(self.folder, ignore_errors=True)

    def put(self, name: str, content: bytes) -> None:
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(content)

    def run_in_folder(self, *arguments: str, program: str = "", stdin: bytes = b""):
        return subprocess.run([*RUN_WITH, program or GRPVIEW, *arguments], cwd=self.folder,
                              input=stdin,
                              capture_output=True, timeout=60)

    def test_shows_a_table_in_utf8(self) -> None:
        self.put("AB0.GRP", THREE)
        result = self.run_in_folder("AB0.GRP")
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"AB0.GRP: 3 entries\n" + HEADING
                         + b" 1  Anders, Birgit       | " + b" " * 27 + b" | Harbour Road 12"
                         + b" " * 12 + b" |\n"
                         + b" 2  Br\xc3\xbcck, J\xc3\xb6rg          | " + b" " * 27
                         + b" | Stra\xc3\x9fe 4" + b" " * 19 + b" |\n"
                         + b" 3  Tab\\x09inside        | " + b" " * 27 + b" | x"
                         + b" " * 26 + b" |\n")

    def test_raw_keeps_the_bytes(self) -> None:
        self.put("AB0.GRP", THREE)
        result = self.run_in_folder("--raw", "AB0.GRP")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b" 2  Br\x81ck, J\x94rg          | ", result.stdout)
        self.assertIn(b" 3  Tab\tinside           | ", result.stdout)

    def test_json_names_every_file_and_its_faults(self) -> None:
        self.put("AB0.GRP", THREE)
        self.put("EMPTY.GRP", b"\x00\x00")
        self.put("BAD.GRP", THREE[:100])
        result = self.run_in_folder("--json", "AB0.GRP", "EMPTY.GRP", "BAD.GRP", "NONE.GRP")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(
            result.stdout,
            b'{"files": [\n'
            b'  {"name": "AB0.GRP", "valid": true, "count": 3, "entries": [\n'
            b'    {"column1": "Anders, Birgit", "column2": "", "column3": "Harbour Road 12",'
            b' "column4": ""},\n'
            b'    {"column1": "Br\xc3\xbcck, J\xc3\xb6rg", "column2": "", "column3": '
            b'"Stra\xc3\x9fe 4", "column4": ""},\n'
            b'    {"column1": "Tab\\u0009inside", "column2": "", "column3": "x", "column4": ""}\n'
            b'  ]},\n'
            b'  {"name": "EMPTY.GRP", "valid": true, "count": 0, "entries": []},\n'
            b'  {"name": "BAD.GRP", "valid": false, "fault": {"offset": 100, "message": '
            b'"the file ends inside an entry the header counts"}},\n'
            b'  {"name": "NONE.GRP", "valid": false, "fault": {"offset": 0, "message": '
            b'"' + REASONS["missing"] + b'"}}\n'
            b']}\n')
        self.assertEqual(result.stderr,
                         b"grpview: BAD.GRP: byte 100: the file ends inside an entry the "
                         b"header counts\ngrpview: NONE.GRP: " + REASONS["missing"] + b"\n")

    def test_json_of_a_name_the_converter_made_from_an_accented_identifier(self) -> None:
        """The identifier \x82 (e acute in code page 437) makes the file \x900.GRP: not UTF-8,
        so the name is read as code page 437, and the document is one a JSON parser takes."""
        self.put("list.txt", b"Anders, Birgit      Harbour Road 12\r\n")
        made = self.run_in_folder(program=ASC2GRP, stdin=b"list.txt\n\x82\n")
        self.assertEqual(made.returncode, 0)
        # The Windows build names the file with the character, which the disk here keeps
        # in UTF-8.
        name = "\u00c90.GRP" if HOST == "windows" else os.fsdecode(b"\x900.GRP")
        self.assertTrue(os.path.exists(os.path.join(self.folder, name)))
        result = self.run_in_folder("--json", name)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        document = json.loads(result.stdout.decode("utf-8"))
        self.assertEqual(document["files"][0]["name"], "\u00c90.GRP")
        self.assertEqual(document["files"][0]["entries"][0]["column1"], "Anders, Birgit")
        # The table names it the same way.
        table = self.run_in_folder(name)
        self.assertEqual(table.returncode, 0)
        self.assertTrue(table.stdout.startswith("\u00c90.GRP: 1 entry\n".encode()), table.stdout)
        # A name that is UTF-8 already stays as it is.
        self.put("\u00e9t\u00e9.GRP", b"\x00\x00")
        result = self.run_in_folder("--json", "\u00e9t\u00e9.GRP")
        self.assertEqual(json.loads(result.stdout.decode("utf-8"))["files"][0]["name"],
                         "\u00e9t\u00e9.GRP")
        self.assertTrue(self.run_in_folder("\u00e9t\u00e9.GRP").stdout.startswith(
            "\u00e9t\u00e9.GRP: 0 entries\n".encode()))

    def test_output_that_cannot_be_written_is_said_in_one_line(self) -> None:
        self.put("AB0.GRP", THREE)
        for arguments in (("AB0.GRP",), ("--json", "AB0.GRP"), ("--list", "AB0.GRP"),
                          ("--help",), ("--version",)):
            with open("/dev/full", "wb") as full:
                result = subprocess.run([*RUN_WITH, GRPVIEW, *arguments], cwd=self.folder, stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
            self.assertEqual((result.returncode, result.stderr),
                             (1, b"grpview: cannot write standard output: " + REASONS["full"]
                              + b"\n"), arguments)
        read_end, write_end = os.pipe()
        os.close(read_end)
        with os.fdopen(write_end, "wb") as gone:
            result = subprocess.run([*RUN_WITH, GRPVIEW, "AB0.GRP"], cwd=self.folder, stdout=gone,
                                    stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((result.returncode, result.stderr),
                         (1, b"grpview: cannot write standard output: " + REASONS["gone"] + b"\n"))

    def test_checks_each_file_and_goes_on(self) -> None:
        cases = {
            "ZERO.GRP": (b"", b"byte 0: the file ends before its 2-byte header"),
            "TRUNC.GRP": (THREE[:-1], b"byte 274: the file ends inside an entry the header "
                          b"counts"),
            "PADDED.GRP": (THREE + b"\0" * 5, b"byte 275: bytes follow the last entry the "
                           b"header counts"),
            # What a disk that filled up leaves: the header of 99 and one page of entries.
            "FULL.GRP": ((b"\x63\x00" + entry(b"name", b"street") * 99)[:4096],
                         b"byte 4096: the file ends inside an entry the header counts"),
            "COUNT.GRP": (b"\x64\x00", b"byte 0: the header counts more than 99 entries"),
            "MARK.GRP": (THREE[:88] + b"K" + THREE[89:], b"byte 88: expected the mark J"),
        }
        for name, (content, _) in cases.items():
            self.put(name, content)
        self.put("AB0.GRP", THREE)
        names = ["AB0.GRP", *cases]
        result = self.run_in_folder(*names)
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith(b"AB0.GRP: 3 entries\n"))
        self.assertEqual(result.stdout.count(b" entries\n"), 1, "invalid files show no table")
        self.assertEqual(result.stderr, b"".join(
            b"grpview: " + name.encode() + b": " + fault + b"\n"
            for name, (_, fault) in cases.items()))

    def test_arguments(self) -> None:
        self.put("AB0.GRP", THREE)
        for arguments, status, stderr in [
                ((), 2, b"grpview: no group file named; see 'grpview --help'\n"),
                (("--bogus", "AB0.GRP"), 2, b"grpview: unknown option; see 'grpview --help'\n"),
                (("--raw", "--json", "AB0.GRP"), 2,
                 b"grpview: give one of --raw, --json and --list; see 'grpview --help'\n"),
                (("--list", "AB0.GRP", "AB0.GRP"), 2,
                 b"grpview: --list takes one file; see 'grpview --help'\n")]:
            result = self.run_in_folder(*arguments)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (status, b"", stderr), arguments)
        result = self.run_in_folder("--version")
        with open(os.path.join(os.path.dirname(GRPVIEW), "generated", "version.h"), "rb") as f:
            version = re.search(rb'ProgramVersion = "([^"]+)"', f.read()).group(1)
        self.assertEqual((result.returncode, result.stdout), (0, b"grpview " + version + b"\n"))
        self.assertTrue(self.run_in_folder("--help").stdout.startswith(b"Usage: grpview"))

    def test_a_list_rebuilds_the_same_group_files(self) -> None:
        chooser = random.Random(11)
        alphabet = (b"\r\n" * 3 + b"\r" + b"\n" + b"\t \x00\x01\x7f" + b"abcdefghijklmnop" * 2
                    + bytes(range(0x80, 0x100)))
        for round_number in range(12):
            listing = bytes(chooser.choice(alphabet) for _ in range(chooser.randint(0, 12000)))
            made = os.path.join(self.folder, f"made{round_number}")
            os.mkdir(made)
            with open(os.path.join(made, "list.txt"), "wb") as f:
                f.write(listing)
            subprocess.run([*RUN_WITH, ASC2GRP], cwd=made, input=b"list.txt\nab\n", capture_output=True,
                           check=True)
            for name in sorted(n for n in os.listdir(made) if n.endswith(".GRP")):
                with open(os.path.join(made, name), "rb") as f:
                    original = f.read()
                back = subprocess.run([*RUN_WITH, GRPVIEW, "--list", name], cwd=made, capture_output=True)
                self.assertEqual((back.returncode, back.stderr), (0, b""), name)
                again = os.path.join(made, "again")
                os.makedirs(again, exist_ok=True)
                with open(os.path.join(again, "back.txt"), "wb") as f:
                    f.write(back.stdout)
                subprocess.run([*RUN_WITH, ASC2GRP], cwd=again, input=b"back.txt\nab\n",
                               capture_output=True, check=True)
                with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                    self.assertEqual(f.read(), original, f"round {round_number}, {name}")
                shutil.rmtree(again)

    def test_a_list_in_utf8_rebuilds_the_same_group_file(self) -> None:
        """grpview --list --utf8, then asc2grp --utf8: every code page 437 character but the
        line ends and Ctrl-Z travels through an editor's UTF-8 and back."""
        travelling = bytes(b for b in range(0x01, 0x100) if b not in (0x0D, 0x1A, 0x20))
        columns = [(b"Anders, Birgit", b"Harbour Road 12"), (b"Br\x81ck, J\x94rg", b"Stra\xe1e 4"),
                   (b"Tab\tinside", b"\xb3box\xc4\xd9"), (b"\x90", b"\xe0\xe1\xe2 \xab\xf8 \xff")]
        # Each byte once, inside columns that a list can carry: no blank or control at an end.
        columns += [(b"<" + travelling[i:i + 18] + b">", b"<" + travelling[i + 18:i + 43] + b">")
                    for i in range(0, len(travelling), 43)]
        for first, third in columns:
            with self.subTest(first=first, third=third):
                original = b"\x01\x00" + entry(first, third)
                self.put("AB0.GRP", original)
                listed = self.run_in_folder("--list", "--utf8", "AB0.GRP")
                self.assertEqual((listed.returncode, listed.stderr), (0, b""))
                text = listed.stdout.decode("utf-8")
                self.assertEqual(text, (first.ljust(20) + third.ljust(27)).decode("cp437")
                                 + "\r\n")
                again = os.path.join(self.folder, "again")
                os.makedirs(again, exist_ok=True)
                with open(os.path.join(again, "ab.txt"), "wb") as f:
                    f.write(listed.stdout)
                made = subprocess.run([*RUN_WITH, ASC2GRP, "--utf8"], cwd=again,
                                      input=b"ab.txt\nab\n", capture_output=True, timeout=60)
                self.assertEqual((made.returncode, made.stderr), (0, b""))
                with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                    self.assertEqual(f.read(), original)
                shutil.rmtree(again)
        result = self.run_in_folder("--utf8", "AB0.GRP")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, b"", b"grpview: --utf8 goes with --list; see 'grpview --help'\n"))

    def test_a_list_cannot_carry_a_second_column(self) -> None:
        odd = bytearray(THREE)
        odd[2 + 21] = ord("x")
        self.put("ODD.GRP", bytes(odd))
        result = self.run_in_folder("--list", "ODD.GRP")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr,
                         b"grpview: ODD.GRP: entry 1 cannot be written as a line of a list\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    if sys.argv[1] in ("--run-with", "--web-runner"):
        HOST = "windows" if sys.argv[1] == "--run-with" else "web"
        RUN_WITH = [os.path.abspath(sys.argv.pop(2))]
        sys.argv.pop(1)
    REASONS = WINE_REASONS if HOST == "windows" else POSIX_REASONS
    GRPVIEW = os.path.abspath(sys.argv.pop(1))
    ASC2GRP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
