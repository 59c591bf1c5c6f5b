#!/usr/bin/env python3
"""End-to-end cases of grpview, and the round trip through a list and back.

Usage: grpview_end_to_end_test.py [--run-with WINE-RUN | --web-runner RUNNER |
       --dos-runner DOSRUN.EXE] PATH-TO-grpview PATH-TO-asc2grp [unittest options]
--run-with runs the Windows .exe files through WINE-RUN; --web-runner runs the page's
WebAssembly through RUNNER (web/node_runner.mjs); --dos-runner runs the DOS .EXE files in
DOSBox through the project's runner DOSRUN.EXE, the runs of every test gathered into a
few launches of it.
"""

import atexit
import dataclasses
import itertools
import json
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from typing import Dict, List, Optional, Sequence

import dosbox
import wine_launch
from suite_support import built_version, entry

GRPVIEW = ""
ASC2GRP = ""
# What starts the programs: nothing for the host's own, wine for the Windows .exe files,
# node for the page's WebAssembly.
RUN_WITH: List[str] = []
HOST = "posix"  # or "windows", "web", "dos": whose rules the programs follow

# What launches a program under test: under wine, wine_launch.run, which runs again a
# launch that wine ended before the program ran.
launch = subprocess.run

# On DOS: the runner; the folder DOSBox takes as its drive C, with the two programs at its
# root, every test's folders below K and the runs' streams in R; the floppy images the
# tests make, each its own drive; and the gathering of every test's runs into launches.
DOS_RUNNER = ""
DOS_TOP = ""
DOS_NUMBERS = itertools.count()
DOS_DRIVES = iter("ABDEFGHIJKLMNOPQRSTUVWXYZ")
DOS_FLOPPIES: Dict[str, str] = {}
DOS_LOCK = threading.Lock()
GATHERING: Optional[dosbox.Gathering] = None

# The tests DOS cannot make, by name, and why.
DOS_CANNOT = {
    "test_json_of_a_name_the_converter_made_from_an_accented_identifier":
        "DOSBox makes no name with a byte above 127 on the host's disk",
    "test_a_reader_that_goes_away_ends_it_quietly": "DOS has no pipes",
    "test_folders_refused_leave_no_file_open": "a limit of open files is the POSIX host's",
}


THREE = (b"\x03\x00" + entry(b"Anders, Birgit", b"Harbour Road 12")
         + entry(b"Br\x81ck, J\x94rg", b"Stra\xe1e 4") + entry(b"Tab\tinside", b"x"))
HEADING = (b" #  column 1             | column 2                    | column 3"
           b"                    | column 4\n")
# THREE's entries as the table shows them.
THREE_ROWS = (b" 1  Anders, Birgit       | " + b" " * 27 + b" | Harbour Road 12" + b" " * 12
              + b" |\n"
              + b" 2  Br\xc3\xbcck, J\xc3\xb6rg          | " + b" " * 27 + b" | Stra\xc3\x9fe 4"
              + b" " * 19 + b" |\n"
              + b" 3  Tab\\x09inside        | " + b" " * 27 + b" | x" + b" " * 26 + b" |\n")


# The system's own words for a missing file and a full disk: the C library's on POSIX,
# those wine gives the Windows build, DOS's own.
POSIX_REASONS = {"missing": b"No such file or directory", "full": b"No space left on device"}
WINE_REASONS = {"missing": b"File not found.", "full": b"Disk full."}
DOS_REASONS = {"missing": b"File not found", "full": b"Insufficient disk space"}
REASONS = POSIX_REASONS


def own_text(text: bytes) -> bytes:
    """`text`, lines the viewer writes of its own (its table, help and messages), with the
    line ends of this host: CR LF on DOS, whose console does not add the CR."""
    return re.sub(rb"(?<!\r)\n", b"\r\n", text) if HOST == "dos" else text


def shown_table(table: bytes) -> bytes:
    """`table`, as the table shows it on POSIX, as this host shows it: on DOS, whose
    console shows code page 437 itself, its letters are their code page 437 bytes, and its
    lines end in CR LF; all else is the same."""
    return own_text(table.decode("utf-8").encode("cp437")) if HOST == "dos" else table


@dataclasses.dataclass
class Call:
    """One run of a program: its arguments, the folder it runs in (on DOS, a drive's root
    may be named: "A:\\"), its standard input, and where its output goes: standard error
    into standard output's stream when `one_stream` (2>&1), standard output into the file
    `stdout_to` where one is named (on DOS, a DOS path)."""
    arguments: Sequence[str]
    folder: str
    program: str = ""  # grpview unless named
    stdin: bytes = b""
    one_stream: bool = False
    stdout_to: str = ""
    check: bool = False


def run_calls(calls: List[Call]) -> List[subprocess.CompletedProcess]:
    """Runs `calls` one after another; on DOS, all in one launch of DOSBox shared with the
    runs other tests wait for."""
    if HOST == "dos":
        return run_calls_on_dos(calls)
    results = []
    for call in calls:
        stdout_file = open(call.stdout_to, "wb") if call.stdout_to else None
        try:
            results.append(launch(
                [*RUN_WITH, call.program or GRPVIEW, *call.arguments], cwd=call.folder,
                input=call.stdin, stdout=stdout_file or subprocess.PIPE,
                stderr=subprocess.STDOUT if call.one_stream else subprocess.PIPE,
                timeout=60, check=call.check))
        finally:
            if stdout_file:
                stdout_file.close()
    return results


def dos_folder(folder: str) -> str:
    """The DOS path of the host folder `folder`, below DOS_TOP on drive C, or a drive's
    root named already."""
    if re.fullmatch(r"[A-Z]:\\", folder):
        return folder
    relative = os.path.relpath(folder, DOS_TOP)
    if relative.startswith(".."):
        raise ValueError(f"{folder} is not on the drive DOSBox is given")
    return "C:\\" + relative.replace("/", "\\")


def run_calls_on_dos(calls: List[Call]) -> List[subprocess.CompletedProcess]:
    runs, streams = [], []
    for call in calls:
        number = next(DOS_NUMBERS)
        here = os.path.join(DOS_TOP, "R", str(number))
        there = f"C:\\R\\{number}"
        with open(here + ".IN", "wb") as f:
            f.write(call.stdin)
        runs.append(dosbox.Run(
            folder=dos_folder(call.folder),
            program="C:\\ASC2GRP.EXE" if call.program == ASC2GRP else "C:\\GRPVIEW.EXE",
            stdin=there + ".IN", stdout=call.stdout_to or there + ".OUT",
            stderr="" if call.one_stream else there + ".ERR", status=there + ".RC",
            tail=dosbox.command_tail([os.fsencode(a) for a in call.arguments])))
        streams.append(here)
    GATHERING.run(runs)
    results = []
    for call, here in zip(calls, streams):
        if call.stdout_to:
            open(here + ".OUT", "wb").close()
        outcome = dosbox.read_outcome(here + ".OUT", "" if call.one_stream else here + ".ERR",
                                      here + ".RC")
        for ending in (".IN", ".OUT", ".ERR", ".RC"):
            if os.path.exists(here + ending):
                os.remove(here + ending)
        result = subprocess.CompletedProcess(call.arguments, outcome.status, outcome.stdout,
                                             outcome.stderr)
        if call.check:
            result.check_returncode()
        results.append(result)
    return results


def make_floppy(files: List[tuple], left_free: Optional[int] = None) -> str:
    """A FAT floppy of 360 KiB, a drive of its own in every launch of DOSBox from now on,
    with `files` (name, bytes; or name, None for a folder) put on it in their order, which
    is the order of its folders' entries, and filled up to `left_free` bytes where that is
    given. Returns the drive's root, as "A:\\"."""
    with DOS_LOCK:
        drive = next(DOS_DRIVES)
        image = os.path.join(DOS_TOP, f"{drive}.IMG")
    dosbox.make_floppy(image)
    for name, content in files:
        if content is None:
            dosbox.mtools("mmd", "-i", image, "::" + name)
            continue
        with tempfile.NamedTemporaryFile(dir=DOS_TOP) as f:
            f.write(content)
            f.flush()
            dosbox.mtools("mcopy", "-i", image, f.name, "::" + name)
    if left_free is not None:
        free = re.search(rb"([\d ]+) bytes free", dosbox.mtools("mdir", "-i", image, "::"))
        with tempfile.NamedTemporaryFile(dir=DOS_TOP) as f:
            f.truncate(int(free.group(1).replace(b" ", b"")) - left_free)
            dosbox.mtools("mcopy", "-i", image, f.name, "::FILL")
    with DOS_LOCK:
        DOS_FLOPPIES[drive.lower()] = image
    return f"{drive}:\\"


def launch_on_dos(runs: List[dosbox.Run]) -> None:
    with DOS_LOCK:
        floppies = dict(DOS_FLOPPIES)
    dosbox.run_batch(DOS_RUNNER, {"c": DOS_TOP}, DOS_TOP, "c", runs, floppy_mounts=floppies)


class GroupView(unittest.TestCase):
    maxDiff = 5000

    def setUp(self) -> None:
        if HOST == "dos" and self._testMethodName in DOS_CANNOT:
            self.skipTest(DOS_CANNOT[self._testMethodName])
        if HOST == "dos":
            # A name DOS takes as it is, on the drive DOSBox is given.
            self.folder = os.path.join(DOS_TOP, "K", str(next(DOS_NUMBERS)))
            os.mkdir(self.folder)
        else:
            self.folder = tempfile.mkdtemp(prefix="grpview-e2e-")

    def tearDown(self) -> None:
        shutil.rmtree(self.folder, ignore_errors=True)

    def put(self, name: str, content: bytes, folder: str = "") -> None:
        with open(os.path.join(folder or self.folder, name), "wb") as f:
            f.write(content)

    def folder_of_its_own(self, name: str) -> str:
        """A new folder `name` in the test's folder, for a run whose files are its own."""
        folder = os.path.join(self.folder, name)
        os.mkdir(folder)
        return folder

    def run_in_folder(self, *arguments: str, program: str = "", stdin: bytes = b"",
                      folder: str = ""):
        return run_calls([Call(arguments, folder or self.folder, program, stdin)])[0]

    def test_shows_a_table_in_utf8(self) -> None:
        """On DOS, whose console shows code page 437 itself, the same table shows the
        letters as their code page 437 bytes, and ends its lines in CR LF."""
        self.put("AB0.GRP", THREE)
        result = self.run_in_folder("AB0.GRP")
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout,
                         shown_table(b"AB0.GRP: 3 entries\n" + HEADING + THREE_ROWS))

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
        # The name given, where it is stored, and how --raw shows it. To Windows and DOS a
        # backslash parts the folder from the name.
        backslash_parts = HOST in ("windows", "dos")
        cases = [("sub\\AB0.GRP", "sub/AB0.GRP" if backslash_parts else "sub\\AB0.GRP",
                  b"sub\\\\AB0.GRP")]
        if HOST != "dos":
            # DOSBox opens no name of the host's disk with a control character or a byte
            # above 127 in it. A right-to-left override, which would turn the line after it
            # around, is shown as \xHH of its bytes, as a control character is; Windows
            # names the file in code page 437, which lacks it.
            cases += [("del\x7f.GRP", "del\x7f.GRP", b"del\\x7F.GRP"),
                      ("a\u202efdp.GRP", "a\u202efdp.GRP",
                       b"a?fdp.GRP" if HOST == "windows" else b"a\\xE2\\x80\\xAEfdp.GRP")]
        if HOST not in ("windows", "dos"):
            # Windows names hold no control character, and are turned into code page 437.
            cases += [("\x1b[7mreverse.GRP", "\x1b[7mreverse.GRP", b"\\x1B[7mreverse.GRP"),
                      ("c1\x9b31m.GRP", "c1\x9b31m.GRP", b"c1\\xC2\\x9B31m.GRP")]
        if HOST == "posix":
            # Code page 437, as the converter names a file: \x90 is É.
            name = os.fsdecode(b"\x90\x1b.GRP")
            cases.append((name, name, b"\x90\\x1B.GRP"))
        os.mkdir(os.path.join(self.folder, "sub"))
        for name, stored, _ in cases:
            self.put(stored, columns)
        results = run_calls([Call(("--raw", name), self.folder) for name, _, _ in cases])
        for (name, _, shown), result in zip(cases, results):
            with self.subTest(name=name):
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, own_text(shown + b": 1 entry\n" + HEADING + row), b""))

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
        self.assertEqual(result.stderr, own_text(
            b"grpview: BAD.GRP: byte 100: the file ends inside an entry the header counts\n"
            b"grpview: NONE.GRP: " + REASONS["missing"] + b"\n"))

    def test_a_fault_follows_the_files_before_it_on_one_stream(self) -> None:
        """With standard error sent where standard output goes (2>&1), each fault's line
        stands after what was shown of the files named before it."""
        self.put("AB0.GRP", THREE)
        self.put("AB1.GRP", THREE)
        cases = [
                (("AB0.GRP", "NONE.GRP", "AB1.GRP"),
                 shown_table(b"AB0.GRP: 3 entries\n" + HEADING + THREE_ROWS
                             + b"grpview: NONE.GRP: " + REASONS["missing"] + b"\n"
                             + b"\nAB1.GRP: 3 entries\n" + HEADING + THREE_ROWS)),
                (("--json", "AB0.GRP", "NONE.GRP"),
                 b'{"files": [\n  {"name": "AB0.GRP", "valid": true, "count": 3, "entries": ['
                 b'\n    {"column1": "Anders, Birgit", "column2": "", "column3": "Harbour Road '
                 b'12", "column4": ""},\n    {"column1": "Br\xc3\xbcck, J\xc3\xb6rg", "column2"'
                 b': "", "column3": "Stra\xc3\x9fe 4", "column4": ""},\n    {"column1": "Tab'
                 b'\\u0009inside", "column2": "", "column3": "x", "column4": ""}\n  ]}'
                 + own_text(b"grpview: NONE.GRP: " + REASONS["missing"] + b"\n")
                 + b',\n  {"name": "NONE.GRP", "valid": false, "fault": {"offset": null, '
                 b'"message": "' + REASONS["missing"] + b'"}}\n]}\n')]
        results = run_calls([Call(arguments, self.folder, one_stream=True)
                             for arguments, _ in cases])
        for (arguments, shown), result in zip(cases, results):
            with self.subTest(arguments=arguments):
                self.assertEqual((result.returncode, result.stdout), (1, shown))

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
        """Into the device that is always full; on DOS, which has none, into a file on a
        floppy that fills up. DOSBox takes a file's first write on a disk with no room left
        without a word, and tells a full disk truly where a write needs more room than
        there is: the floppy keeps 1 KiB free, which each output but --version's line
        outgrows."""
        self.put("AB0.GRP", b"\x63\x00" + entry(b"name", b"street") * 99)
        every = [("AB0.GRP",), ("--json", "AB0.GRP"), ("--list", "AB0.GRP"), ("--help",)]
        if HOST == "dos":
            full = make_floppy([], left_free=1024) + "OUT"
        else:
            full = "/dev/full"
            every.append(("--version",))
        results = run_calls([Call(arguments, self.folder, stdout_to=full) for arguments in every])
        for arguments, result in zip(every, results):
            self.assertEqual((result.returncode, result.stderr),
                             (1, own_text(b"grpview: cannot write standard output: "
                                          + REASONS["full"] + b"\n")), arguments)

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
        # DOS hands a program no more than 126 characters of arguments: the names go in as
        # few runs as take them all.
        parts = [names] if HOST != "dos" else [names[:9], names[9:]]
        results = run_calls([Call(part, self.folder) for part in parts])
        self.assertEqual([result.returncode for result in results], [1] * len(parts))
        stdout = b"".join(result.stdout for result in results)
        self.assertTrue(stdout.startswith(own_text(b"AB0.GRP: 3 entries\n")))
        self.assertEqual(stdout.count(own_text(b" entries\n")), 1, "invalid files show no table")
        self.assertEqual(b"".join(result.stderr for result in results), own_text(b"".join(
            b"grpview: " + name.encode() + b": " + fault + b"\n"
            for name, (_, fault) in cases.items())))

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
        refused = [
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
                 b"grpview: --list takes one file; see 'grpview --help'\n"),
                # Help and the version take no argument after them, in asc2grp's words.
                (("-h", "extra"), 2,
                 b"grpview: unexpected argument 'extra'; see 'grpview --help'\n"),
                (("--raw", "-h", "AB0.GRP"), 2,
                 b"grpview: unexpected argument 'AB0.GRP'; see 'grpview --help'\n"),
                (("--version", "extra"), 2,
                 b"grpview: unexpected argument 'extra'; see 'grpview --help'\n"),
                (("--help", "--", "AB0.GRP"), 2,
                 b"grpview: unexpected argument '--'; see 'grpview --help'\n"),
                (("--", "-h"), 1, b"grpview: -h: " + REASONS["missing"] + b"\n")]
        also_help = [("-h",), ("--raw", "-h"), ("AB0.GRP", "-h"), ("--utf8", "--help")]
        if HOST in ("windows", "dos"):
            # As Windows' and DOS's own commands have it.
            also_help += [("/?",), ("AB0.GRP", "/?")]
            refused.append((("/?", "AB0.GRP"), 2,
                            b"grpview: unexpected argument 'AB0.GRP'; see 'grpview --help'\n"))
        else:
            refused.append((("/?",), 1, b"grpview: /?: " + REASONS["missing"] + b"\n"))
        results = run_calls([Call(arguments, self.folder) for arguments, _, _ in refused]
                            + [Call(("--version",), self.folder), Call(("--help",), self.folder)]
                            + [Call(arguments, self.folder) for arguments in also_help])
        for (arguments, status, stderr), result in zip(refused, results):
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (status, b"", own_text(stderr)), arguments)
        result, help_text = results[len(refused):len(refused) + 2]
        version = built_version(GRPVIEW)
        self.assertEqual((result.returncode, result.stdout),
                         (0, own_text(b"grpview " + version + b"\n")))
        self.assertEqual((help_text.returncode, help_text.stderr), (0, b""))
        self.assertTrue(help_text.stdout.startswith(b"Usage: grpview"))
        for arguments, result in zip(also_help, results[len(refused) + 2:]):
            self.assertEqual(result.stdout, help_text.stdout, arguments)

    def test_a_list_rebuilds_the_same_group_files(self) -> None:
        chooser = random.Random(11)
        alphabet = (b"\r\n" * 3 + b"\r" + b"\n" + b"\t \x00\x01\x7f" + b"abcdefghijklmnop" * 2
                    + bytes(range(0x80, 0x100)))
        # Each round's list is made into group files, each group file into a list, and each
        # list into a group file again, in a folder of its own: three steps of runs.
        made = []
        for round_number in range(12):
            listing = bytes(chooser.choice(alphabet) for _ in range(chooser.randint(0, 12000)))
            made.append(self.folder_of_its_own(f"made{round_number}"))
            self.put("list.txt", listing, made[-1])
        run_calls([Call((), folder, ASC2GRP, b"list.txt\nab\n", check=True) for folder in made])
        groups = [(round_number, folder, name) for round_number, folder in enumerate(made)
                  for name in sorted(n for n in os.listdir(folder) if n.endswith(".GRP"))]
        backs = run_calls([Call(("--list", name), folder) for _, folder, name in groups])
        agains = []
        for (_, folder, name), back in zip(groups, backs):
            self.assertEqual((back.returncode, back.stderr), (0, b""), name)
            agains.append(os.path.join(folder, "back" + name[2:-4]))
            os.mkdir(agains[-1])
            self.put("back.txt", back.stdout, agains[-1])
        run_calls([Call((), again, ASC2GRP, b"back.txt\nab\n", check=True) for again in agains])
        for (round_number, folder, name), again in zip(groups, agains):
            with open(os.path.join(folder, name), "rb") as f:
                original = f.read()
            with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                self.assertEqual(f.read(), original, f"round {round_number}, {name}")

    def test_a_list_in_utf8_rebuilds_the_same_group_file(self) -> None:
        """grpview --list --utf8, then asc2grp --utf8: every code page 437 character but the
        line ends and Ctrl-Z travels through an editor's UTF-8 and back."""
        travelling = bytes(b for b in range(0x01, 0x100) if b not in (0x0D, 0x1A, 0x20))
        columns = [(b"Anders, Birgit", b"Harbour Road 12"), (b"Br\x81ck, J\x94rg", b"Stra\xe1e 4"),
                   (b"Tab\tinside", b"\xb3box\xc4\xd9"), (b"\x90", b"\xe0\xe1\xe2 \xab\xf8 \xff")]
        # Each byte once, inside columns that a list can carry: no blank or control at an end.
        columns += [(b"<" + travelling[i:i + 18] + b">", b"<" + travelling[i + 18:i + 43] + b">")
                    for i in range(0, len(travelling), 43)]
        # Each column's group file in a folder of its own, and the list made of it in one
        # within that.
        folders = [self.folder_of_its_own(f"col{i}") for i in range(len(columns))]
        for (first, third), folder in zip(columns, folders):
            self.put("AB0.GRP", b"\x01\x00" + entry(first, third), folder)
        listings = run_calls([Call(("--list", "--utf8", "AB0.GRP"), folder) for folder in folders]
                             + [Call(("--utf8", "AB0.GRP"), folders[-1])])
        for (first, third), folder, listed in zip(columns, folders, listings):
            with self.subTest(first=first, third=third):
                self.assertEqual((listed.returncode, listed.stderr), (0, b""))
                text = listed.stdout.decode("utf-8")
                self.assertEqual(text, (first.ljust(20) + third.ljust(27)).decode("cp437")
                                 + "\r\n")
            os.mkdir(os.path.join(folder, "again"))
            self.put("ab.txt", listed.stdout, os.path.join(folder, "again"))
        mades = run_calls([Call(("--utf8",), os.path.join(folder, "again"), ASC2GRP,
                                b"ab.txt\nab\n") for folder in folders])
        for (first, third), folder, made in zip(columns, folders, mades):
            with self.subTest(first=first, third=third):
                self.assertEqual((made.returncode, made.stderr), (0, b""))
                with open(os.path.join(folder, "again", "AB0.GRP"), "rb") as f:
                    self.assertEqual(f.read(), b"\x01\x00" + entry(first, third))
        result = listings[-1]
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, b"", own_text(b"grpview: --utf8 goes with --list; see "
                                           b"'grpview --help'\n")))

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
        calls = []
        for number, (what, at, put) in enumerate(cases):
            odd = bytearray(THREE)
            start = 2 + 91 + at
            odd[start:start + len(put)] = put
            if what == "a blank before column 1":
                odd[2 + 91:2 + 91 + 20] = b" Br\x81ck, J\x94rg".ljust(20)
            folder = self.folder_of_its_own(f"odd{number}")
            self.put("ODD.GRP", bytes(odd), folder)
            calls += [Call(("--list", *utf8, "ODD.GRP"), folder) for utf8 in ((), ("--utf8",))]
        results = iter(run_calls(calls))
        for what, at, _ in cases:
            start = 2 + 91 + at
            for utf8, result in zip(((), ("--utf8",)), results):
                self.assertEqual(
                    (result.returncode, result.stdout, result.stderr),
                    (1, b"", own_text(b"grpview: ODD.GRP: byte %d: entry 2 cannot be written as "
                                      b"a line of a list\n" % start)), (what, utf8))

    def test_a_list_of_no_entries_is_one_empty_line(self) -> None:
        self.put("AB0.GRP", b"\x00\x00")
        forms = ((), ("--utf8",))
        listings = run_calls([Call(("--list", *utf8, "AB0.GRP"), self.folder) for utf8 in forms])
        agains = []
        for utf8, listed in zip(forms, listings):
            self.assertEqual((listed.returncode, listed.stdout, listed.stderr), (0, b"\r\n", b""))
            agains.append(self.folder_of_its_own(f"again{len(agains)}"))
            self.put("ab.txt", listed.stdout, agains[-1])
        mades = run_calls([Call(utf8, again, ASC2GRP, b"ab.txt\nab\n")
                           for utf8, again in zip(forms, agains)])
        for made, again in zip(mades, agains):
            self.assertEqual(made.returncode, 0, made.stdout)
            with open(os.path.join(again, "AB0.GRP"), "rb") as f:
                self.assertEqual(f.read(), b"\x00\x00")

    def test_shown_texts_read_one_way(self) -> None:
        r"""The four characters \x01 typed into a column and the byte 0x01 look different; a
        quote, a backslash and DEL come through the table and --json."""
        self.put("AB0.GRP", b"\x02\x00" + entry(b"\\x01 typed", b"the \x01 byte")
                 + entry(b'say "hi"', b"back\\slash\x7f"))
        table, raw, document = run_calls([Call(arguments, self.folder) for arguments in (
            ("AB0.GRP",), ("--raw", "AB0.GRP"), ("--json", "AB0.GRP"))])
        self.assertEqual((table.returncode, table.stderr), (0, b""))
        self.assertEqual(table.stdout, shown_table(
            b"AB0.GRP: 2 entries\n" + HEADING
            + b" 1  \\\\x01 typed" + b" " * 9 + b" | " + b" " * 27
            + b" | the \\x01 byte" + b" " * 14 + b" |\n"
            + b' 2  say "hi"' + b" " * 12 + b" | " + b" " * 27
            + b" | back\\\\slash\\x7F" + b" " * 12 + b" |\n"))
        self.assertIn(b" 1  \\x01 typed           | ", raw.stdout)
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
        Windows build is told so by its host, and names them the same way. DOSBox opens no
        name of the host's disk with a control character or a byte above 127 in it: it
        finds no such path, and the DOS build names it the same way."""
        holds, no_path, parted = "holds", "no such path", "parted at a blank"
        # The name given, how it is shown, and the same in JSON; whether Windows names can
        # hold it; what DOS does with it, whose command line parts arguments at blanks and
        # tabs.
        cases = [("new\nline.GRP", b"new\\x0Aline.GRP", b"new\\u000Aline.GRP", False, no_path),
                 ("\x1b[7mreverse.GRP", b"\\x1B[7mreverse.GRP", b"\\u001B[7mreverse.GRP", False,
                  no_path),
                 ("tab\t.GRP", b"tab\\x09.GRP", b"tab\\u0009.GRP", False, parted),
                 ('say "hi".GRP', b'say "hi".GRP', b'say \\"hi\\".GRP', False, parted),
                 ("del\x7f.GRP", b"del\\x7F.GRP", b"del\\u007F.GRP", True, no_path),
                 ("c1\x9b31m.GRP", b"c1\\xC2\\x9B31m.GRP", b"c1\\u009B31m.GRP", True, no_path),
                 # A right-to-left override turns the line after it around, and a zero
                 # width space hides where it stands: each is shown as \xHH of its bytes,
                 # and in JSON as its own escape.
                 ("a\u202efdp.GRP", b"a\\xE2\\x80\\xAEfdp.GRP", b"a\\u202Efdp.GRP", True,
                  no_path),
                 ("zero\u200bwidth.GRP", b"zero\\xE2\\x80\\x8Bwidth.GRP",
                  b"zero\\u200Bwidth.GRP", True, no_path),
                 # The first character past the C1 controls is a character like any other.
                 ("no\u00a0break.GRP", b"no\xc2\xa0break.GRP", b"no\xc2\xa0break.GRP", True,
                  no_path),
                 ("sub\\AB0.GRP", b"sub\\\\AB0.GRP", b"sub\\\\AB0.GRP", True, holds)]
        if HOST in ("posix", "dos"):
            # Code page 437, as the converter names a file: É and ESC. DOS shows É as its
            # table does, as it is.
            cases.append((os.fsdecode(b"\x90\x1b.GRP"),
                          b"\x90\\x1B.GRP" if HOST == "dos" else b"\xc3\x89\\x1B.GRP",
                          b"\xc3\x89\\u001B.GRP", True, no_path))
        odd = bytearray(THREE)
        odd[2 + 21] = ord("x")
        # Each name is looked for where it is missing, then where it is a file cut short, a
        # file that no list makes and an empty one, each in a folder of its own.
        layouts = (("missing", None), ("short", THREE[:100]), ("odd", bytes(odd)),
                   ("empty", b"\x00\x00"))
        runs = {"missing": ((),), "short": ((),), "odd": (("--list",),),
                "empty": ((), ("--json",))}
        calls, asked = [], []
        for number, (name, shown, in_json, windows_holds_it, on_dos) in enumerate(cases):
            if HOST == "dos" and on_dos == parted:
                continue  # no one argument names it on DOS
            refused = ((HOST == "windows" and not windows_holds_it)
                       or (HOST == "dos" and on_dos == no_path))
            # To Windows and DOS a backslash parts the folder from the name.
            stored = name.replace("\\", "/") if HOST in ("windows", "dos") else name
            for layout, content in layouts[:1] if refused else layouts:
                folder = self.folder_of_its_own(f"n{number}{layout[0]}")
                os.mkdir(os.path.join(folder, "sub"))
                if content is not None:
                    self.put(stored, content, folder)
                for options in runs[layout]:
                    calls.append(Call((*options, name), folder))
                    asked.append((number, layout, options))
        results = dict(zip(asked, run_calls(calls)))
        for number, (name, shown, in_json, windows_holds_it, on_dos) in enumerate(cases):
            with self.subTest(name=name):
                if (number, "missing", ()) not in results:
                    continue
                result = results[number, "missing", ()]
                if HOST == "windows" and not windows_holds_it:
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     (1, b"", b"grpview: " + shown + b": Invalid name.\n"))
                    continue
                if HOST == "dos" and on_dos == no_path:
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     (1, b"", b"grpview: " + shown + b": Path not found\r\n"))
                    continue
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", own_text(b"grpview: " + shown + b": "
                                                   + REASONS["missing"] + b"\n")))
                result = results[number, "short", ()]
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", own_text(b"grpview: " + shown + b": byte 100: the "
                                                   b"file ends inside an entry the header "
                                                   b"counts\n")))
                result = results[number, "odd", ("--list",)]
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, b"", own_text(b"grpview: " + shown + b": byte 23: entry 1 "
                                                   b"cannot be written as a line of a list\n")))
                result = results[number, "empty", ()]
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, own_text(shown + b": 0 entries\n"), b""))
                self.assertEqual(results[number, "empty", ("--json",)].stdout,
                                 b'{"files": [\n  {"name": "' + in_json
                                 + b'", "valid": true, "count": 0, "entries": []}\n]}\n')

    def test_a_double_dash_ends_the_options_and_a_dash_is_standard_input(self) -> None:
        self.put("--raw", THREE)
        self.put("-x.GRP", b"\x00\x00")
        self.put("--", b"\x00\x00")
        table, alone, after_dashes, twice, listed, document, nothing, dashes = run_calls(
            [Call(("--", "--raw", "-x.GRP"), self.folder), Call(("-",), self.folder, stdin=THREE),
             Call(("--", "-"), self.folder, stdin=THREE),
             Call(("-", "-"), self.folder, stdin=THREE),
             Call(("--list", "-"), self.folder, stdin=THREE),
             Call(("--json", "-"), self.folder, stdin=b"\x01"), Call(("--",), self.folder),
             Call(("--", "--"), self.folder)])
        self.assertEqual((table.returncode, table.stderr), (0, b""))
        self.assertTrue(table.stdout.startswith(own_text(b"--raw: 3 entries\n" + HEADING)),
                        table.stdout)
        self.assertTrue(table.stdout.endswith(own_text(b"\n\n-x.GRP: 0 entries\n")),
                        table.stdout)
        # The first -- ends the options: a second one is a file's name.
        self.assertEqual((dashes.returncode, dashes.stdout, dashes.stderr),
                         (0, own_text(b"--: 0 entries\n"), b""))
        for arguments, result in ((("-",), alone), (("--", "-"), after_dashes)):
            self.assertEqual((result.returncode, result.stderr), (0, b""), arguments)
            self.assertTrue(result.stdout.startswith(
                own_text(b"(standard input): 3 entries\n" + HEADING)), arguments)
        # Named twice, standard input is read on where the first - stopped, at its end: an
        # empty file, not a stream the first one closed.
        self.assertEqual((twice.returncode, twice.stdout, twice.stderr),
                         (1, shown_table(b"(standard input): 3 entries\n" + HEADING + THREE_ROWS),
                          own_text(b"grpview: (standard input): byte 0: the file ends before its "
                                   b"2-byte header\n")))
        self.assertEqual((listed.returncode, listed.stderr), (0, b""))
        self.assertEqual(listed.stdout, b"Anders, Birgit      Harbour Road 12            \r\n"
                         b"Br\x81ck, J\x94rg         Stra\xe1e 4                   \r\n"
                         b"Tab\tinside          x                          \r\n")
        self.assertEqual((document.returncode, document.stdout, document.stderr),
                         (1, b'{"files": [\n  {"name": "(standard input)", "valid": false, '
                          b'"fault": {"offset": 1, "message": "the file ends before its 2-byte '
                          b'header"}}\n]}\n',
                          own_text(b"grpview: (standard input): byte 1: the file ends before its "
                                   b"2-byte header\n")))
        self.assertEqual((nothing.returncode, nothing.stdout, nothing.stderr),
                         (2, b"", own_text(b"grpview: no group file named; see "
                                           b"'grpview --help'\n")))

    def test_patterns_are_matched_by_the_windows_and_dos_builds_and_by_the_shell_elsewhere(
            self) -> None:
        """Windows' and DOS's shells hand * and ? to a program as typed: grpview.exe and
        GRPVIEW.EXE match them in a name's last part themselves, in the order the system
        lists the files (wine's, as NTFS's, by name without regard to case; DOS's in the
        order of the folder's entries, on a FAT floppy here, with the names in capitals as
        DOS keeps them), and name a pattern that matches nothing as a missing file; folders
        are passed over. On Windows run from cmd, as a person does. Elsewhere the shell has
        matched them: a * that reaches grpview is part of a name."""
        empty = b"\x00\x00"
        if HOST not in ("windows", "dos"):
            for name in ("AB0.GRP", "AB1.GRP", "-x.GRP", "list.txt"):
                self.put(name, empty)
            result = self.run_in_folder("*.GRP")
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (1, b"", b"grpview: *.GRP: " + REASONS["missing"] + b"\n"))
            self.put("*.GRP", empty)
            result = self.run_in_folder("*.GRP")
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, b"*.GRP: 0 entries\n", b""))
            return
        if HOST == "windows":
            for name in ("AB0.GRP", "AB1.GRP", "-x.GRP", "list.txt"):
                self.put(name, empty)
            os.mkdir(os.path.join(self.folder, "sub"))
            self.put("sub/AB5.GRP", empty)
            # A folder is passed over, however its name matches.
            os.mkdir(os.path.join(self.folder, "X.GRP"))
            program = "Z:" + GRPVIEW.replace("/", "\\")
            # * alone matches every name the system lists, among them . and .., the folder
            # itself and the one above it, and the folders, which are no files to show.
            listed = ["-x.GRP", "AB0.GRP", "AB1.GRP", "list.txt"]
            missing, no_path = b"File not found.", b"Path not found."
        else:
            # The folder's entries in the order they were made, a folder among them.
            floppy = make_floppy([("AB1.GRP", empty), ("-X.GRP", empty), ("SUB", None),
                                  ("SUB/AB5.GRP", empty), ("X.GRP", None), ("AB0.GRP", empty),
                                  ("LIST.TXT", empty)])
            listed = ["AB1.GRP", "-X.GRP", "AB0.GRP", "LIST.TXT"]
            missing, no_path = b"File not found", b"Path not found"
        shown = {name: own_text(name.encode() + b": 0 entries\n") for name in listed}
        shown["sub"] = own_text(b"sub\\\\AB5.GRP: 0 entries\n")
        groups = [name for name in listed if name.endswith(".GRP")]
        between = own_text(b"\n")
        cases = [
                ("*", 0, between.join(shown[n] for n in listed), b""),
                ("*.GRP", 0, between.join(shown[n] for n in groups), b""),
                ("-- *.grp", 0, between.join(shown[n] for n in groups), b""),
                ("AB?.GRP sub\\*.GRP", 0,
                 between.join(shown[n] for n in [*(n for n in groups if n[:2] == "AB"), "sub"]),
                 b""),
                # As after a missing file, a blank line stands before the next table.
                ("*.XYZ AB0.GRP", 1, between + shown["AB0.GRP"],
                 own_text(b"grpview: *.XYZ: " + missing + b"\n")),
                ("nosuch\\*.GRP", 1, b"", own_text(b"grpview: nosuch\\\\*.GRP: " + no_path
                                                   + b"\n")),
                ("--json *.XYZ", 1,
                 b'{"files": [\n  {"name": "*.XYZ", "valid": false, "fault": {"offset": null, '
                 b'"message": "' + missing + b'"}}\n]}\n',
                 own_text(b"grpview: *.XYZ: " + missing + b"\n")),
                ("--list AB?.GRP", 2, b"",
                 own_text(b"grpview: --list takes one file; see 'grpview --help'\n")),
                ("--list AB1*.GRP", 0, b"\r\n", b"")]
        if HOST == "dos":
            results = run_calls([Call(typed.split(" "), floppy) for typed, _, _, _ in cases])
        else:
            results = [launch([*RUN_WITH, "cmd", "/c", f"{program} {typed}"], cwd=self.folder,
                              capture_output=True, timeout=60) for typed, _, _, _ in cases]
        for (typed, status, stdout, stderr), result in zip(cases, results):
            with self.subTest(typed=typed):
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (status, stdout, stderr))

    def test_reads_no_more_than_its_verdict_needs(self) -> None:
        """A file longer than any group file is named at its first byte too many, however
        long it is, and one that never ends is no different."""
        if HOST == "web":
            self.skipTest("the page's folder holds no device, no hole and no pipe")
        if HOST == "dos":
            # DOS has no device that never ends, no hole and no pipe: files of more than
            # 64 KiB, more than one read of DOS takes, stand for them.
            self.put("ZERO.BIN", b"\0" * 70000)
            self.put("HUGE.GRP", (b"\x01\x00" + entry(b"name", b"street")).ljust(70000, b"\0"))
            zeros, huge = run_calls([Call((name,), self.folder) for name in ("ZERO.BIN",
                                                                            "HUGE.GRP")])
            self.assertEqual((zeros.returncode, zeros.stdout, zeros.stderr),
                             (1, b"", b"grpview: ZERO.BIN: byte 2: bytes follow the last entry "
                              b"the header counts\r\n"))
            self.assertEqual((huge.returncode, huge.stdout, huge.stderr),
                             (1, b"", b"grpview: HUGE.GRP: byte 93: bytes follow the last entry "
                              b"the header counts\r\n"))
            return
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
    elif sys.argv[1] == "--dos-runner":
        HOST = "dos"
        DOS_RUNNER = os.path.abspath(sys.argv.pop(2))
        sys.argv.pop(1)
    REASONS = {"windows": WINE_REASONS, "dos": DOS_REASONS}.get(HOST, POSIX_REASONS)
    if HOST == "windows":
        launch = wine_launch.run
    GRPVIEW = os.path.abspath(sys.argv.pop(1))
    ASC2GRP = os.path.abspath(sys.argv.pop(1))
    if HOST == "dos":
        try:
            dosbox.dosbox_path()
        except dosbox.DosboxMissing as missing:
            sys.exit(str(missing))
        DOS_TOP = tempfile.mkdtemp(prefix="grpview-e2e-dos-")
        atexit.register(shutil.rmtree, DOS_TOP, True)
        for folder in ("K", "R"):
            os.mkdir(os.path.join(DOS_TOP, folder))
        shutil.copy(GRPVIEW, os.path.join(DOS_TOP, "GRPVIEW.EXE"))
        shutil.copy(ASC2GRP, os.path.join(DOS_TOP, "ASC2GRP.EXE"))
        # Every test runs first, each in a thread of its own, so that their runs go to
        # DOSBox in few launches; unittest then hears from each what it met there.
        GATHERING = dosbox.Gathering(launch_on_dos)
        GATHERING.run_test_case(GroupView)
        print(f"{GATHERING.runs} runs in {GATHERING.launches} launches of DOSBox",
              file=sys.stderr)
    unittest.main(verbosity=2)
