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
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest
from typing import List

import wine_launch
from suite_support import built_version, entry

GRPVIEW = ""
ASC2GRP = ""
# What starts the programs: nothing for the host's own, wine for the Windows .exe files,
# node for the page's WebAssembly.
RUN_WITH: List[str] = []
HOST = "posix"  # or "windows", "web": whose rules the programs follow

# What launches a program under test: under wine, wine_launch.run, which runs again a
# launch that wine ended before the program ran.
launch = subprocess.run


THREE = (b"\x03\x00" + entry(b"Anders, Birgit", b"Harbour Road 12")
         + entry(b"Br\x81ck, J\x94rg", b"Stra\xe1e 4") + entry(b"Tab\tinside", b"x"))
HEADING = (b" #  column 1             | column 2                    | column 3"
           b"                    | column 4\n")


# The system's own words for a missing file and a full disk: the C library's on POSIX,
# those wine gives the Windows build.
POSIX_REASONS = {"missing": b"No such file or directory", "full": b"No space left on device"}
WINE_REASONS = {"missing": b"File not found.", "full": b"Disk full."}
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
        return launch([*RUN_WITH, program or GRPVIEW, *arguments], cwd=self.folder,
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

    def test_raw_names_a_file_as_the_table_does_and_keeps_the_columns(self) -> None:
        """The heading's name has its control characters as \\xHH and a backslash as \\\\,
        as the table shows it; every other byte stays as it is, as the columns' do, which
        keep their control characters too."""
        columns = b"\x01\x00" + entry(b"Tab\tinside", b"rev\x1b[7merse")
        row = (b" 1  Tab\tinside           | " + b" " * 27 + b" | rev\x1b[7merse" + b" " * 16
               + b" |\n")
        # The name given, where it is stored, and how --raw shows it.
        cases = [("del\x7f.GRP", "del\x7f.GRP", b"del\\x7F.GRP"),
                 ("sub\\AB0.GRP", "sub/AB0.GRP" if HOST == "windows" else "sub\\AB0.GRP",
                  b"sub\\\\AB0.GRP")]
        if HOST != "windows":
            # Windows names hold no control character, and are turned into code page 437.
            cases += [("\x1b[7mreverse.GRP", "\x1b[7mreverse.GRP", b"\\x1B[7mreverse.GRP"),
                      ("c1\x9b31m.GRP", "c1\x9b31m.GRP", b"c1\\xC2\\x9B31m.GRP")]
        if not RUN_WITH:
            # Code page 437, as the converter names a file: \x90 is É.
            name = os.fsdecode(b"\x90\x1b.GRP")
            cases.append((name, name, b"\x90\\x1B.GRP"))
        os.mkdir(os.path.join(self.folder, "sub"))
        for name, stored, shown in cases:
            with self.subTest(name=name):
                self.put(stored, columns)
                result = self.run_in_folder("--raw", name)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, shown + b": 1 entry\n" + HEADING + row, b""))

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
            b'  {"name": "NONE.GRP", "valid": false, "fault": {"offset": null, "message": '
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
                result = launch([*RUN_WITH, GRPVIEW, *arguments], cwd=self.folder, stdout=full,
                                stderr=subprocess.PIPE, timeout=60)
            self.assertEqual((result.returncode, result.stderr),
                             (1, b"grpview: cannot write standard output: " + REASONS["full"]
                              + b"\n"), arguments)

    def test_a_reader_that_goes_away_ends_it_quietly(self) -> None:
        """A pipe whose reader has gone, as with | head: status 1 and not a word."""
        self.put("AB0.GRP", THREE)
        for arguments in (("AB0.GRP",), ("--json", "AB0.GRP"), ("--list", "AB0.GRP"),
                          ("--help",), ("--version",)):
            read_end, write_end = os.pipe()
            os.close(read_end)
            with os.fdopen(write_end, "wb") as gone:
                result = launch([*RUN_WITH, GRPVIEW, *arguments], cwd=self.folder,
                                stdout=gone, stderr=subprocess.PIPE, timeout=60)
            self.assertEqual((result.returncode, result.stderr), (1, b""), arguments)
        # A reader that takes the first line and goes, while more than a pipe holds is
        # still to come.
        self.put("FULL.GRP", b"\x63\x00" + entry(b"name", b"street") * 99)
        viewer = subprocess.Popen([*RUN_WITH, GRPVIEW, *["FULL.GRP"] * 200], cwd=self.folder,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        first_line = subprocess.run(["head", "-n", "1"], stdin=viewer.stdout,
                                    capture_output=True, timeout=60)
        viewer.stdout.close()
        self.assertEqual(first_line.stdout, b"FULL.GRP: 99 entries\n")
        self.assertEqual((viewer.wait(timeout=60), viewer.stderr.read()), (1, b""))
        viewer.stderr.close()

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
            # The first wrong byte, not the end of the file, when an entry is cut short.
            "CUT.GRP": (b"\x01\x00" + b"Anders, Birgit Marias" + b" " * 29,
                        b"byte 22: expected the NUL after column 1"),
            "HIGH.GRP": (b"\x00\x01", b"byte 1: the header counts more than 99 entries"),
        }
        # Every one of the nine bytes an entry holds where it has no text, in its second entry.
        for at, what in [(20, b"the NUL after column 1"), (48, b"the NUL after column 2"),
                         (76, b"the NUL after column 3"), (85, b"the NUL after column 4"),
                         (86, b"the mark J"), (87, b"a NUL after the mark"),
                         (88, b"a NUL after the mark"), (89, b"a NUL after the mark"),
                         (90, b"a NUL after the mark")]:
            at += 2 + 91
            cases[f"FIXED{at}.GRP"] = (THREE[:at] + b"x" + THREE[at + 1:],
                                       b"byte %d: expected %s" % (at, what))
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

    def test_folders_refused_leave_no_file_open(self) -> None:
        """Each folder named is refused and let go: more of them than the process may hold
        open at once, then a group file, which is still opened and shown."""
        if HOST != "posix":
            self.skipTest("a limit of open files is the POSIX host's")
        limit = 16
        os.mkdir(os.path.join(self.folder, "sub"))
        self.put("AB0.GRP", THREE)
        alone = self.run_in_folder("AB0.GRP")
        self.assertEqual((alone.returncode, alone.stderr), (0, b""))

        def few_files() -> None:
            hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
            resource.setrlimit(resource.RLIMIT_NOFILE, (limit, hard))
        result = subprocess.run([GRPVIEW, *["sub"] * (2 * limit), "AB0.GRP"], cwd=self.folder,
                                capture_output=True, preexec_fn=few_files, timeout=60)
        self.assertEqual(result.stderr, b"grpview: sub: Is a directory\n" * (2 * limit))
        self.assertEqual((result.returncode, result.stdout), (1, b"\n" + alone.stdout))

    def test_arguments(self) -> None:
        self.put("AB0.GRP", THREE)
        for arguments, status, stderr in [
                ((), 2, b"grpview: no group file named; see 'grpview --help'\n"),
                (("--bogus", "AB0.GRP"), 2,
                 b"grpview: unknown option '--bogus'; see 'grpview --help'\n"),
                (("--jsno", "AB0.GRP"), 2,
                 b"grpview: unknown option '--jsno'; see 'grpview --help'\n"),
                # An argument that starts with "-" is an option, however short; -- names
                # such a file. Its name is shown as a file's is.
                (("-x.GRP",), 2, b"grpview: unknown option '-x.GRP'; see 'grpview --help'\n"),
                (("--raw", "-j", "AB0.GRP"), 2,
                 b"grpview: unknown option '-j'; see 'grpview --help'\n"),
                (("--\x1b[2J", "AB0.GRP"), 2,
                 b"grpview: unknown option '--\\x1B[2J'; see 'grpview --help'\n"),
                # Among the files an option is still one; only -- ends them.
                (("AB0.GRP", "--jsno"), 2,
                 b"grpview: unknown option '--jsno'; see 'grpview --help'\n"),
                (("--", "-x.GRP", "--raw"), 1,
                 b"grpview: -x.GRP: " + REASONS["missing"] + b"\n"
                 b"grpview: --raw: " + REASONS["missing"] + b"\n"),
                (("--raw", "--json", "AB0.GRP"), 2,
                 b"grpview: give one of --raw, --json and --list; see 'grpview --help'\n"),
                (("--list", "AB0.GRP", "AB0.GRP"), 2,
                 b"grpview: --list takes one file; see 'grpview --help'\n")]:
            result = self.run_in_folder(*arguments)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (status, b"", stderr), arguments)
        result = self.run_in_folder("--version")
        version = built_version(GRPVIEW)
        self.assertEqual((result.returncode, result.stdout), (0, b"grpview " + version + b"\n"))
        help_text = self.run_in_folder("--help")
        self.assertEqual((help_text.returncode, help_text.stderr), (0, b""))
        self.assertTrue(help_text.stdout.startswith(b"Usage: grpview"))
        for arguments in (("-h",), ("--raw", "-h", "AB0.GRP"), ("AB0.GRP", "-h")):
            self.assertEqual(self.run_in_folder(*arguments).stdout, help_text.stdout, arguments)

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
            launch([*RUN_WITH, ASC2GRP], cwd=made, input=b"list.txt\nab\n", capture_output=True,
                   check=True)
            for name in sorted(n for n in os.listdir(made) if n.endswith(".GRP")):
                with open(os.path.join(made, name), "rb") as f:
                    original = f.read()
                back = launch([*RUN_WITH, GRPVIEW, "--list", name], cwd=made, capture_output=True)
                self.assertEqual((back.returncode, back.stderr), (0, b""), name)
                again = os.path.join(made, "again")
                os.makedirs(again, exist_ok=True)
                with open(os.path.join(again, "back.txt"), "wb") as f:
                    f.write(back.stdout)
                launch([*RUN_WITH, ASC2GRP], cwd=again, input=b"back.txt\nab\n",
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
                made = launch([*RUN_WITH, ASC2GRP, "--utf8"], cwd=again,
                              input=b"ab.txt\nab\n", capture_output=True, timeout=60)
                self.assertEqual((made.returncode, made.stderr), (0, b""))
                with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                    self.assertEqual(f.read(), original)
                shutil.rmtree(again)
        result = self.run_in_folder("--utf8", "AB0.GRP")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, b"", b"grpview: --utf8 goes with --list; see 'grpview --help'\n"))

    def test_a_list_carries_only_entries_asc2grp_makes_again(self) -> None:
        """Each entry here is one no list line makes: listing it would make another file."""
        # Where in the second entry of THREE ("Br\x81ck, J\x94rg", "Stra\xe1e 4") the bytes go.
        cases = [("text in column 2", 21, b"x"),
                 ("27 NULs in column 2", 21, b"\0" * 27),
                 ("a CR in column 2", 21, b"\r"),
                 ("a TAB in column 4", 77, b"\t"),
                 ("a Ctrl-Z in column 4", 80, b"\x1a"),
                 ("a Ctrl-Z in column 1", 2, b"\x1a"),
                 ("a CR in column 3", 49 + 4, b"\r"),
                 ("NUL padding in column 1", 11, b"\0" * 9),
                 ("NUL padding in column 3", 49 + 8, b"\0" * 19),
                 ("a TAB padding column 3", 49 + 8, b"\t"),
                 ("a blank before column 1", 0, b" ")]
        for what, at, put in cases:
            odd = bytearray(THREE)
            start = 2 + 91 + at
            odd[start:start + len(put)] = put
            if what == "a blank before column 1":
                odd[2 + 91:2 + 91 + 20] = b" Br\x81ck, J\x94rg".ljust(20)
            self.put("ODD.GRP", bytes(odd))
            for utf8 in ((), ("--utf8",)):
                result = self.run_in_folder("--list", *utf8, "ODD.GRP")
                self.assertEqual(
                    (result.returncode, result.stdout, result.stderr),
                    (1, b"", b"grpview: ODD.GRP: byte %d: entry 2 cannot be written as a line "
                     b"of a list\n" % start), (what, utf8))

    def test_a_list_of_no_entries_is_one_empty_line(self) -> None:
        self.put("AB0.GRP", b"\x00\x00")
        for utf8 in ((), ("--utf8",)):
            listed = self.run_in_folder("--list", *utf8, "AB0.GRP")
            self.assertEqual((listed.returncode, listed.stdout, listed.stderr), (0, b"\r\n", b""))
            again = os.path.join(self.folder, "again")
            os.makedirs(again)
            with open(os.path.join(again, "ab.txt"), "wb") as f:
                f.write(listed.stdout)
            made = launch([*RUN_WITH, ASC2GRP, *utf8], cwd=again, input=b"ab.txt\nab\n",
                          capture_output=True, timeout=60)
            self.assertEqual(made.returncode, 0, made.stdout)
            with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                self.assertEqual(f.read(), b"\x00\x00")
            shutil.rmtree(again)

    def test_shown_texts_read_one_way(self) -> None:
        r"""The four characters \x01 typed into a column and the byte 0x01 look different; a
        quote, a backslash and DEL come through the table and --json."""
        self.put("AB0.GRP", b"\x02\x00" + entry(b"\\x01 typed", b"the \x01 byte")
                 + entry(b'say "hi"', b"back\\slash\x7f"))
        table = self.run_in_folder("AB0.GRP")
        self.assertEqual((table.returncode, table.stderr), (0, b""))
        self.assertEqual(table.stdout, b"AB0.GRP: 2 entries\n" + HEADING
                         + b" 1  \\\\x01 typed" + b" " * 9 + b" | " + b" " * 27
                         + b" | the \\x01 byte" + b" " * 14 + b" |\n"
                         + b' 2  say "hi"' + b" " * 12 + b" | " + b" " * 27
                         + b" | back\\\\slash\\x7F" + b" " * 12 + b" |\n")
        raw = self.run_in_folder("--raw", "AB0.GRP")
        self.assertIn(b" 1  \\x01 typed           | ", raw.stdout)
        document = self.run_in_folder("--json", "AB0.GRP")
        self.assertEqual((document.returncode, document.stderr), (0, b""))
        self.assertEqual(
            document.stdout,
            b'{"files": [\n'
            b'  {"name": "AB0.GRP", "valid": true, "count": 2, "entries": [\n'
            b'    {"column1": "\\\\x01 typed", "column2": "", "column3": "the \\u0001 byte",'
            b' "column4": ""},\n'
            b'    {"column1": "say \\"hi\\"", "column2": "", "column3": '
            b'"back\\\\slash\\u007F", "column4": ""}\n'
            b'  ]}\n'
            b']}\n')
        entries = json.loads(document.stdout.decode("utf-8"))["files"][0]["entries"]
        self.assertEqual([(e["column1"], e["column3"]) for e in entries],
                         [("\\x01 typed", "the \x01 byte"), ('say "hi"', "back\\slash\x7f")])

    def test_names_in_messages_are_shown_as_the_table_shows_them(self) -> None:
        """One line for each message, whatever a name holds: no line end, no terminal
        control sequence. Windows names hold no control character and no quote: the
        Windows build is told so by its host, and names them the same way."""
        os.mkdir(os.path.join(self.folder, "sub"))
        # The name given, how it is shown, and the same in JSON; whether Windows names can
        # hold it.
        cases = [("new\nline.GRP", b"new\\x0Aline.GRP", b"new\\u000Aline.GRP", False),
                 ("\x1b[7mreverse.GRP", b"\\x1B[7mreverse.GRP", b"\\u001B[7mreverse.GRP", False),
                 ("tab\t.GRP", b"tab\\x09.GRP", b"tab\\u0009.GRP", False),
                 ('say "hi".GRP', b'say "hi".GRP', b'say \\"hi\\".GRP', False),
                 ("del\x7f.GRP", b"del\\x7F.GRP", b"del\\u007F.GRP", True),
                 ("c1\x9b31m.GRP", b"c1\\xC2\\x9B31m.GRP", b"c1\\u009B31m.GRP", True),
                 # The first character past the C1 controls is a character like any other.
                 ("no\u00a0break.GRP", b"no\xc2\xa0break.GRP", b"no\xc2\xa0break.GRP", True),
                 ("sub\\AB0.GRP", b"sub\\\\AB0.GRP", b"sub\\\\AB0.GRP", True)]
        if not RUN_WITH:
            # Code page 437, as the converter names a file: É and ESC.
            cases.append((os.fsdecode(b"\x90\x1b.GRP"), b"\xc3\x89\\x1B.GRP",
                          b"\xc3\x89\\u001B.GRP", True))
        odd = bytearray(THREE)
        odd[2 + 21] = ord("x")
        for name, shown, in_json, windows_holds_it in cases:
            # To the Windows build a backslash parts the folder from the name.
            stored = name.replace("\\", "/") if HOST == "windows" else name
            with self.subTest(name=name):
                result = self.run_in_folder(name)
                if HOST == "windows" and not windows_holds_it:
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     (1, b"", b"grpview: " + shown + b": Invalid name.\n"))
                    continue
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", b"grpview: " + shown + b": " + REASONS["missing"]
                                  + b"\n"))
                self.put(stored, THREE[:100])
                result = self.run_in_folder(name)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", b"grpview: " + shown + b": byte 100: the file ends "
                                  b"inside an entry the header counts\n"))
                self.put(stored, bytes(odd))
                result = self.run_in_folder("--list", name)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", b"grpview: " + shown + b": byte 23: entry 1 cannot be "
                                  b"written as a line of a list\n"))
                self.put(stored, b"\x00\x00")
                result = self.run_in_folder(name)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, shown + b": 0 entries\n", b""))
                self.assertEqual(self.run_in_folder("--json", name).stdout,
                                 b'{"files": [\n  {"name": "' + in_json
                                 + b'", "valid": true, "count": 0, "entries": []}\n]}\n')

    def test_a_double_dash_ends_the_options_and_a_dash_is_standard_input(self) -> None:
        self.put("--raw", THREE)
        self.put("-x.GRP", b"\x00\x00")
        self.put("--", b"\x00\x00")
        table = self.run_in_folder("--", "--raw", "-x.GRP")
        self.assertEqual((table.returncode, table.stderr), (0, b""))
        self.assertTrue(table.stdout.startswith(b"--raw: 3 entries\n" + HEADING), table.stdout)
        self.assertTrue(table.stdout.endswith(b"\n\n-x.GRP: 0 entries\n"), table.stdout)
        # The first -- ends the options: a second one is a file's name.
        result = self.run_in_folder("--", "--")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, b"--: 0 entries\n", b""))
        for arguments in (("-",), ("--", "-")):
            result = self.run_in_folder(*arguments, stdin=THREE)
            self.assertEqual((result.returncode, result.stderr), (0, b""), arguments)
            self.assertTrue(result.stdout.startswith(b"(standard input): 3 entries\n" + HEADING),
                            arguments)
        result = self.run_in_folder("--list", "-", stdin=THREE)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout, b"Anders, Birgit      Harbour Road 12            \r\n"
                         b"Br\x81ck, J\x94rg         Stra\xe1e 4                   \r\n"
                         b"Tab\tinside          x                          \r\n")
        result = self.run_in_folder("--json", "-", stdin=b"\x01")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, b'{"files": [\n  {"name": "(standard input)", "valid": false, '
                          b'"fault": {"offset": 1, "message": "the file ends before its 2-byte '
                          b'header"}}\n]}\n',
                          b"grpview: (standard input): byte 1: the file ends before its 2-byte "
                          b"header\n"))
        result = self.run_in_folder("--")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, b"", b"grpview: no group file named; see 'grpview --help'\n"))

    def test_patterns_are_matched_by_the_windows_build_and_by_the_shell_elsewhere(self) -> None:
        """Windows' shells hand * and ? to a program as typed: grpview.exe matches them in a
        name's last part itself, in the order the system lists the files (wine's, as
        NTFS's, by name without regard to case), and names a pattern that matches nothing
        as a missing file; folders are passed over. Run from cmd, as a person does. Elsewhere the shell has matched
        them: a * that reaches grpview is part of a name."""
        empty = b"\x00\x00"
        for name in ("AB0.GRP", "AB1.GRP", "-x.GRP", "list.txt"):
            self.put(name, empty)
        if HOST != "windows":
            result = self.run_in_folder("*.GRP")
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (1, b"", b"grpview: *.GRP: " + REASONS["missing"] + b"\n"))
            self.put("*.GRP", empty)
            result = self.run_in_folder("*.GRP")
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, b"*.GRP: 0 entries\n", b""))
            return
        os.mkdir(os.path.join(self.folder, "sub"))
        self.put("sub/AB5.GRP", empty)
        # A folder is passed over, however its name matches.
        os.mkdir(os.path.join(self.folder, "X.GRP"))
        program = "Z:" + GRPVIEW.replace("/", "\\")
        shown = {name: name.encode() + b": 0 entries\n" for name in ("AB0.GRP", "AB1.GRP",
                                                                    "-x.GRP")}
        shown["sub"] = b"sub\\\\AB5.GRP: 0 entries\n"
        for typed, status, stdout, stderr in [
                ("*.GRP", 0, b"\n".join(shown[n] for n in ("-x.GRP", "AB0.GRP", "AB1.GRP")), b""),
                ("-- *.grp", 0, b"\n".join(shown[n] for n in ("-x.GRP", "AB0.GRP", "AB1.GRP")),
                 b""),
                ("AB?.GRP sub\\*.GRP", 0,
                 b"\n".join(shown[n] for n in ("AB0.GRP", "AB1.GRP", "sub")), b""),
                # As after a missing file, a blank line stands before the next table.
                ("*.XYZ AB0.GRP", 1, b"\n" + shown["AB0.GRP"],
                 b"grpview: *.XYZ: File not found.\n"),
                ("nosuch\\*.GRP", 1, b"", b"grpview: nosuch\\\\*.GRP: Path not found.\n"),
                ("--json *.XYZ", 1,
                 b'{"files": [\n  {"name": "*.XYZ", "valid": false, "fault": {"offset": null, '
                 b'"message": "File not found."}}\n]}\n',
                 b"grpview: *.XYZ: File not found.\n"),
                ("--list AB?.GRP", 2, b"",
                 b"grpview: --list takes one file; see 'grpview --help'\n"),
                ("--list AB1*.GRP", 0, b"\r\n", b"")]:
            with self.subTest(typed=typed):
                result = launch([*RUN_WITH, "cmd", "/c", f"{program} {typed}"],
                                cwd=self.folder, capture_output=True, timeout=60)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (status, stdout, stderr))

    def test_reads_no_more_than_its_verdict_needs(self) -> None:
        """A file longer than any group file is named at its first byte too many, however
        long it is, and one that never ends is no different."""
        if HOST == "web":
            self.skipTest("the page's folder holds no device, no hole and no pipe")
        result = self.run_in_folder("/dev/zero")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, b"", b"grpview: /dev/zero: byte 2: bytes follow the last entry the "
                          b"header counts\n"))
        # A terabyte with one entry: a hole the disk does not keep.
        with open(os.path.join(self.folder, "HUGE.GRP"), "wb") as f:
            f.write(b"\x01\x00" + entry(b"name", b"street"))
            f.truncate(1 << 40)
        result = self.run_in_folder("HUGE.GRP")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, b"", b"grpview: HUGE.GRP: byte 93: bytes follow the last entry the "
                          b"header counts\n"))
        # A pipe whose writer stays: the largest group file and one byte more tell enough.
        viewer = subprocess.Popen([*RUN_WITH, GRPVIEW, "-"], cwd=self.folder,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        viewer.stdin.write(b"\x63\x00" + entry(b"name", b"street") * 99 + b"\0")
        viewer.stdin.flush()
        try:
            status = viewer.wait(timeout=60)
        finally:
            viewer.stdin.close()
        self.assertEqual((status, viewer.stdout.read(), viewer.stderr.read()),
                         (1, b"", b"grpview: (standard input): byte 9011: bytes follow the last "
                          b"entry the header counts\n"))
        viewer.stdout.close()
        viewer.stderr.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    if sys.argv[1] in ("--run-with", "--web-runner"):
        HOST = "windows" if sys.argv[1] == "--run-with" else "web"
        RUN_WITH = [os.path.abspath(sys.argv.pop(2))]
        sys.argv.pop(1)
    REASONS = WINE_REASONS if HOST == "windows" else POSIX_REASONS
    if HOST == "windows":
        launch = wine_launch.run
    GRPVIEW = os.path.abspath(sys.argv.pop(1))
    ASC2GRP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
