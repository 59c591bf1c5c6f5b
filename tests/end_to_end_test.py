#!/usr/bin/env python3
"""End-to-end cases: the real asc2grp binary in a fresh temporary folder.

Each case gives the typed answers (standard input), the folder's contents before the
run, and spells out the bytes expected on standard output and standard error, the exit
status, and every file left in the folder afterwards.

Usage: end_to_end_test.py [--as-root] [--run-with WINE-RUN | --web-runner RUNNER |
       --dos-runner DOSRUN.EXE] PATH-TO-asc2grp [unittest options]
--as-root runs the cases that need root (they mount a small file system) and no others;
without root, or where even root may not mount, it exits with SKIPPED (77) and says why.
--run-with runs the Windows .exe through WINE-RUN; --web-runner runs the page's WebAssembly
through RUNNER (web/node_runner.mjs), which keeps the folder in memory as the page does;
--dos-runner runs the DOS .EXE in DOSBox, every case of the table in one launch of it,
through the project's runner DOSRUN.EXE.
"""

import atexit
import dataclasses
import errno
import fcntl
import os
import random
import re
import resource
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
from typing import Callable, Dict, FrozenSet, List, Optional

import dosbox
import wine_launch
from suite_support import built_version, entry, group_file

BINARY = ""
DOS_RUNNER = ""  # DOSRUN.EXE, which runs the DOS build's cases in DOSBox
# What starts the binary: nothing for the host's own, wine for the Windows .exe, node for
# the page's WebAssembly.
RUN_WITH: List[str] = []
POSIX, WINDOWS, WEB, DOS = "posix", "windows", "web", "dos"
EVERY_HOST = frozenset({POSIX, WINDOWS, WEB, DOS})
HOST = POSIX  # or WINDOWS, WEB, DOS: whose rules the binary follows

# What launches a program under test: under wine, wine_launch.run, which runs again a
# launch that wine ended before the program ran.
launch = subprocess.run

READER_GONE = "a pipe whose reader has gone"
REGULAR_FILE = "a regular file"
FOLDER = object()  # marks a folder in a folder's contents
NOBODY = 65534
SKIPPED = 77  # the exit status that ctest counts as a skipped test

PROMPT_NAME = b"ASCII input file name: "
PROMPT_ID = b"Group ID [up to 5 letters]: "
SUCCESS = b"\r\n The Conversion program has ended succesfully. \r\n"
NO_CR_HINT = (b"asc2grp: the list has no CR, so it was read as one line; a DOS list ends each "
              b"line with CR LF.\n")
UTF8_HINT = (b"asc2grp: the list looks like UTF-8; asc2grp --utf8 turns its characters into "
             b"code page 437.\n")

UTF16_HINT = (b"asc2grp: the list looks like UTF-16 without a byte order mark; save it as UTF-8 "
              b"and give --utf8.\n")
ZIP_HINT = (b"asc2grp: the list looks like a zip file (a spreadsheet or document), not text; "
            b"save it as text.\n")
ANSWER_MISSING = b"Problem 1107: Standard input ends before the answer."


def left_behind_hint(name: bytes) -> bytes:
    """The hint that the folder holds the group file `name` that would follow this run's."""
    return b"asc2grp: this folder also holds " + name + b", which this run did not make.\n"


def cut_name_hint(kept: bytes) -> bytes:
    """The hint after a list of a name longer than 12 characters was not found."""
    return (b'asc2grp: a list name keeps its first 12 characters; "' + kept
            + b'" was not found.\n')


def incomplete_hint(name: bytes, size: int) -> bytes:
    """The hint after a stop that leaves the group file `name` holding `size` bytes."""
    return (b"asc2grp: " + name + b" is left incomplete (" + b"%d" % size
            + (b" byte" if size == 1 else b" bytes")
            + b"); the group-loading program cannot read it.\n")


def last_group_file(files: Dict[str, object]) -> str:
    """The group file of the highest number among `files`."""
    return max((name for name in files if name.endswith(".GRP")), key=lambda name: int(name[2:-4]))


def stop_then_incomplete_last(stop_line: bytes) -> Callable[[Dict[str, object]], bytes]:
    """Standard error of a stop in the middle of a group whose file is the last one left:
    the stop's line, then the hint that names that file with the bytes it holds."""
    def expected(files: Dict[str, object]) -> bytes:
        last = last_group_file(files)
        return stop_line + incomplete_hint(os.fsencode(last), len(files[last]))
    return expected


def cut_name_read_hint(kept: bytes) -> bytes:
    """The hint after a list of a name longer than 12 characters was read by its cut name."""
    return b'asc2grp: a list name keeps its first 12 characters; read "' + kept + b'".\n'


def cut_name_unreadable_hint(kept: bytes) -> bytes:
    """The hint after the cut name of a list named longer than 12 characters could not be
    read."""
    return (b'asc2grp: a list name keeps its first 12 characters; "' + kept
            + b'" could not be read.\n')


def utf16(text: str, first: str) -> bytes:
    """`text` saved as UTF-16 with its byte order mark, the "low" or the "high" byte of each
    character first; a lone surrogate in `text` is saved as it is."""
    return ("\ufeff" + text).encode({"low": "utf-16-le", "high": "utf-16-be"}[first],
                                     "surrogatepass")


def dialogue(name: bytes, group_id: bytes) -> bytes:
    """The two prompts with their echoed answers, as a piped run shows them."""
    return PROMPT_NAME + name + b"\r\n" + PROMPT_ID + group_id + b"\r\n"


def counters(lines: int) -> bytes:
    """A progress counter run: each count in two columns, then a lone CR."""
    return b"".join(b"%2d\r" % i for i in range(1, lines + 1))


def group_lines(group: bytes, lines: int) -> bytes:
    """What the console shows for the group file `group`.GRP made of `lines` lines."""
    return (b"Opening Group File Name: " + group + b".GRP\r\nReading for " + group + b"\r\n"
            + counters(lines) + b"\r\nWriting " + group + b"\r\n" + counters(lines)
            + b"\r\n\r\n")


def numbered_line(i: int) -> bytes:
    """A 60-character list line whose columns hold `i`, so every entry differs."""
    return (b"Name %06d" % i).ljust(20) + (b"Street %06d" % i).ljust(27) + b"tail of line"


def numbered_entry(i: int) -> bytes:
    return entry(b"Name %06d" % i, b"Street %06d" % i)


def numbered_list(lines: int) -> bytes:
    return b"".join(numbered_line(i) + b"\r\n" for i in range(lines))


def numbered_groups(lines: int, group_id: bytes = b"AB"):
    """The console lines and the group files for numbered_list(lines)."""
    shown, files = b"", {}
    for number, first in enumerate(range(0, lines, 99)):
        count = min(99, lines - first)
        name = group_id + b"%d" % number
        shown += group_lines(name, count)
        files[os.fsdecode(name) + ".GRP"] = group_file(
            count, *(numbered_entry(i) for i in range(first, first + count)))
    return shown, files


@dataclasses.dataclass
class Case:
    name: str
    stdin: bytes
    stdout: bytes
    status: int
    # Or, where the bytes depend on the machine, what they must be given the files left.
    stderr: object = b""
    before: Dict[str, object] = dataclasses.field(default_factory=dict)
    # Files the run adds to `before`; None where a file of `before` must be gone.
    added: Dict[str, object] = dataclasses.field(default_factory=dict)
    as_nobody: bool = False  # run as an unprivileged user, so file modes hold
    stdin_closed: bool = False
    stdout_closed: bool = False
    stderr_closed: bool = False  # what the program writes there is lost; stderr is b""
    # Standard output instead of a pipe: a device's path, READER_GONE for a pipe whose
    # read end is closed before the program starts, or REGULAR_FILE for a file outside
    # the folder whose content is then compared as standard output.
    stdout_to: Optional[str] = None
    # Standard error into the pipe of standard output, as 2>&1 puts it: `stdout` holds the
    # bytes of both in the order they came, and `stderr` is b"".
    one_stream: bool = False
    prepare: Optional[Callable[[str], None]] = None
    tmpfs: Optional[str] = None  # mount options of a small file system to run on, as root
    # DOS: the size in KiB of a FAT floppy image, made empty, whose root the case runs in.
    dos_disk: Optional[str] = None
    file_size_limit: Optional[int] = None  # bytes, as `ulimit -f` sets it
    stdin_command: Optional[List[str]] = None  # a command whose output is standard input
    stdin_file: Optional[str] = None  # a file of the folder as standard input, not `stdin`
    # A FIFO of the folder as standard input, holding `stdin`, whose writer has gone before
    # the program starts.
    stdin_fifo: Optional[str] = None
    # One end of a pair of sockets as standard input: the other end has sent `stdin` and
    # shut down its writing.
    stdin_socket: bool = False
    umask: int = 0o022  # the mode of a file the run makes is 0666 less this
    arguments: List[str] = dataclasses.field(default_factory=list)
    # Checks what a run left where the exact bytes depend on the machine; replaces the
    # comparisons of standard output and of the files.
    verify: Optional[Callable[[unittest.TestCase, bytes, Dict[str, object]], None]] = None
    # Where Windows differs: fields of the case that hold for the .exe instead.
    on_windows: Dict[str, object] = dataclasses.field(default_factory=dict)
    # Where the page differs: fields of the case that hold for its WebAssembly instead.
    on_web: Dict[str, object] = dataclasses.field(default_factory=dict)
    # Where DOS differs: fields of the case that hold for the DOS .EXE in DOSBox instead.
    on_dos: Dict[str, object] = dataclasses.field(default_factory=dict)
    # The hosts that make the case: the POSIX build, the Windows build under wine, the
    # page's WebAssembly under node. A POSIX system alone has other users, mounts, size
    # limits, closed streams, FIFOs and links to its devices; the page's folder holds no
    # link or FIFO, and its standard input is the answers alone; Windows has rules of its
    # own, which DOS shares; DOS has no links, pipes or devices of a file system's.
    hosts: FrozenSet[str] = EVERY_HOST


def unreadable(path: str) -> Callable[[str], None]:
    return lambda folder: os.chmod(os.path.join(folder, path), 0)


def symlink_loop(name: str) -> Callable[[str], None]:
    return lambda folder: os.symlink(name, os.path.join(folder, name))


def fifo_fed_with(name: str, content: bytes) -> Callable[[str], None]:
    """Makes `name` a FIFO that a writer fills with `content` once the program opens it."""
    def prepare(folder: str) -> None:
        path = os.path.join(folder, name)
        os.mkfifo(path)

        def feed() -> None:
            with open(path, "wb") as fifo:
                fifo.write(content)
        threading.Thread(target=feed, daemon=True).start()
    return prepare


def fifo_fed_once_opened(name: str, content: bytes) -> Callable[[str], None]:
    """Makes `name` a FIFO whose writer comes only once the program holds it open, so the
    program meets it with no writer yet."""
    def prepare(folder: str) -> None:
        path = os.path.join(folder, name)
        os.mkfifo(path)

        def feed() -> None:
            # Opening a FIFO to write without waiting succeeds only once it has a reader. A
            # run that never opens it ends with its folder gone, and the writer with it.
            while True:
                try:
                    writer = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
                    break
                except OSError as error:
                    if error.errno == errno.ENOENT:
                        return
                    if error.errno != errno.ENXIO:
                        raise
                    time.sleep(0.01)
            os.set_blocking(writer, True)
            with os.fdopen(writer, "wb") as fifo:
                fifo.write(content)
        threading.Thread(target=feed, daemon=True).start()
    return prepare


def hard_link(name: str, second_name: str) -> Callable[[str], None]:
    return lambda folder: os.link(os.path.join(folder, name), os.path.join(folder, second_name))


def symlink(name: str, target: str) -> Callable[[str], None]:
    return lambda folder: os.symlink(target, os.path.join(folder, name))


def read_only_folder(folder: str) -> None:
    os.chmod(folder, 0o555)


def link_to_dev_full(name: str) -> Callable[[str], None]:
    return lambda folder: os.symlink("/dev/full", os.path.join(folder, name))


def full_disk_of(lines: int):
    """The check of a run whose disk filled up while numbered_list(lines), given on standard
    input, was converted."""
    return lambda test, stdout, files: verify_full_disk(test, stdout, files, lines)


def verify_full_disk(test: unittest.TestCase, stdout: bytes, files: Dict[str, object],
                     lines: int) -> None:
    """Every group finished before the disk filled is whole; the one being written holds a
    prefix of its content; the console shows the groups up to the failed write."""
    shown, complete = numbered_groups(lines)
    names = sorted((name for name in files), key=lambda name: int(name[2:-4]))
    test.assertGreaterEqual(len(names), 2, "the disk should hold at least one whole group")
    last = names[-1]
    test.assertEqual(names, [f"AB{i}.GRP" for i in range(len(names))])
    for name in names[:-1]:
        assert_same_bytes(test, files[name], complete[name], name)
    assert_same_bytes(test, files[last], complete[last][:len(files[last])], f"{last}, a prefix")
    test.assertLess(len(files[last]), len(complete[last]), f"{last} is incomplete")
    number = len(names) - 1
    group = b"AB%d" % number
    # The "Writing" counters stop at the entries the full disk took whole.
    stored_whole = (len(files[last]) - 2) // 91
    assert_same_bytes(
        test, stdout,
        dialogue(b"", b"ab") + b"".join(group_lines(b"AB%d" % i, 99) for i in range(number))
        + b"Opening Group File Name: " + group + b".GRP\r\nReading for " + group + b"\r\n"
        + counters(99) + b"\r\nWriting " + group + b"\r\n" + counters(stored_whole),
        "standard output")


def verify_groups_are_whole_or_a_prefix(lines: int, stdout_limit: Optional[int]):
    """After a stop in the middle of numbered_list(lines) with standard output limited to
    `stdout_limit` bytes: standard output is the start of the full transcript, every group
    file but the last is whole and the last holds a prefix of its own bytes, nothing else.
    Without a limit, standard output went where it cannot be seen, and is not looked at."""
    def verify(test: unittest.TestCase, stdout: bytes, files: Dict[str, object]) -> None:
        shown, complete = numbered_groups(lines)
        if stdout_limit is not None:
            assert_same_bytes(test, stdout,
                              (dialogue(b"", b"ab") + shown + SUCCESS)[:stdout_limit],
                              "standard output")
        names = sorted(files, key=lambda name: int(name[2:-4]))
        test.assertGreaterEqual(len(names), 2, "at least one group should be whole")
        test.assertEqual(names, [f"AB{i}.GRP" for i in range(len(names))])
        for name in names[:-1]:
            assert_same_bytes(test, files[name], complete[name], name)
        last = names[-1]
        assert_same_bytes(test, files[last], complete[last][:len(files[last])], f"{last}, a prefix")
    return verify


def count_lines(listing: bytes) -> int:
    """Lines of a list counted straight from the format."""
    listing = listing.split(b"\x1a", 1)[0]
    lines, start = 0, 0
    while (at := listing.find(b"\r", start)) >= 0:
        lines += 1
        start = at + 1
        if listing[start:start + 1] == b"\n":
            start += 1
    return lines + (1 if start < len(listing) else 0)


def verify_structure(listing: bytes) -> Callable[[unittest.TestCase, bytes, Dict[str, object]], None]:
    """For lists whose entries are not worth spelling out: one file per 99 lines, each
    holding whole entries, as many as its header says and no more than its lines."""
    def verify(test: unittest.TestCase, stdout: bytes, files: Dict[str, object]) -> None:
        lines = count_lines(listing)
        groups = (lines + 98) // 99
        names = sorted((n for n in files if n != "list.txt"), key=lambda n: int(n[2:-4]))
        test.assertEqual(names, [f"AB{i}.GRP" for i in range(groups)])
        for number, name in enumerate(names):
            data = files[name]
            count = data[0] | data[1] << 8
            test.assertLessEqual(count, min(99, lines - 99 * number), name)
            test.assertEqual(len(data), 2 + 91 * count, name)
            for i in range(count):
                one = data[2 + 91 * i:2 + 91 * (i + 1)]
                test.assertEqual([one[20], one[48], one[76], one[85]], [0, 0, 0, 0], name)
                test.assertEqual(one[86:], b"J\0\0\0\0", name)
        test.assertEqual(stdout.count(b"Opening Group File Name: "), groups)
        test.assertTrue(stdout.endswith(SUCCESS))
    return verify


def random_list(seed: int, size: int, alphabet: bytes) -> bytes:
    chooser = random.Random(seed)
    return bytes(chooser.choice(alphabet) for _ in range(size))


ALL_BYTES = bytes(range(256))
NO_END_MARK = bytes(b for b in range(256) if b != 0x1A)
MANY_LINES = b"\r\r\n\n\t abcdefghij0123456789\x00\xff\x82"
RANDOM_LISTS = [random_list(1, 200_000, ALL_BYTES), random_list(2, 200_000, NO_END_MARK),
                random_list(3, 200_000, MANY_LINES)]
ENDLESS_LINE = b"Name Endless        Street Endless"


def endless_groups():
    shown, files = b"", {}
    for number in range(1000):
        shown += group_lines(b"AB%d" % number, 99)
        files[f"AB{number}.GRP"] = group_file(99, *[entry(b"Name Endless", b"Street Endless")] * 99)
    return shown, files


ENDLESS = endless_groups()
ONE_MIB = 1 << 20


# A list saved by a UTF-8 editor: a byte order mark, accented letters and box drawing in
# both columns, lines longer than 47 characters whose characters past the 47th code page
# 437 lacks, and a short line. Its twin holds the same characters in code page 437 (as
# Python's own codec spells them) and the rest of each line in ASCII.
UTF8_ROWS = [("M\u00fcller, J\u00f6rg", "Stra\u00dfe 4, K\u00f6ln", " \u20ac \u2603 tail", " E S tail"),
             ("\u00c9tienne \u00c7a\u00f1as", "Rue de l'\u00c9glise 12", " \u0152uvre", " OEuvre"),
             ("\u2502box\u2500drawing\u2518", "\u03b1\u00df\u0393 \u00bd\u00b0", "", "")]
UTF8_LIST = "\ufeff".encode() + b"".join(
    (c1.ljust(20) + c3.ljust(27) + tail).encode() + b"\r\n" + (b"short\r\n" if i == 1 else b"")
    for i, (c1, c3, tail, _) in enumerate(UTF8_ROWS))
CP437_TWIN = b"".join(
    (c1.ljust(20) + c3.ljust(27)).encode("cp437") + ascii_tail.encode() + b"\r\n"
    + (b"short\r\n" if i == 1 else b"")
    for i, (c1, c3, _, ascii_tail) in enumerate(UTF8_ROWS))
CP437_TWIN_FILES = {"AB0.GRP": b"\x03\x00" + b"".join(
    entry(c1.encode("cp437"), c3.encode("cp437")) for c1, c3, _, _ in UTF8_ROWS)}
THIRTY = [b"Anders, Birgit      Harbour Rd", b"Baptiste, Camille   Rue Lilas ",
          b"Castell, Dario      Via Roma 8"]
SIXTY = b"ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrstuvwxyz0123456789012"
NINETY_NINE = numbered_groups(99)
ONE_HUNDRED = numbered_groups(100)
GROUP_TWELVE = numbered_groups(12 * 99 + 1)
LIMIT = numbered_groups(99000)
ONE_FIFTY = numbered_list(150)
ONE_FIFTY_GROUPS = numbered_groups(150)
THREE_THOUSAND = numbered_list(3000)
THREE_THOUSAND_GROUPS = numbered_groups(3000)
NOT_FOUND = b"\r\nDos Error  2, while Opening Ascii File.\r\n"


def refused_on_dos(group_id: bytes) -> Dict[str, object]:
    """What DOS answers for the identifier `group_id`, whose file name holds two dots: no
    name of DOS's 8.3 form, so no such file."""
    name = group_id.upper() + b"0.GRP"
    return {"stdout": dialogue(b"list.txt", group_id) + b"Opening Group File Name: " + name
            + b"\r\n\r\nDos Error  2, while Opening Group file " + name + b"\r\n",
            "status": 1, "added": {}}


def made_before(group: bytes, earlier: bytes) -> bytes:
    """The console from the group file `group` on, when it is the group file `earlier`."""
    return (b"Opening Group File Name: " + group + b"\r\n\r\nProblem 1106: Group file " + group
            + b" is group file " + earlier + b".")


def refused_as_the_list(group: bytes) -> bytes:
    """The console from the group file `group` on, when it is the list itself."""
    return (b"Opening Group File Name: " + group + b"\r\n\r\nProblem 1103: Group file " + group
            + b" is the ASCII input file.")


# Lines whose columns are UTF-8, and one between them whose columns are code page 437.
MIXED_LINES = [("M\u00fcller, J\u00f6rg".encode(), "Stra\u00dfe 4".encode()),
               (b"Caf\x82 Rose", b"Rue 1"),
               ("\u00c9tienne".encode(), "Rue de l\u2019\u00c9glise".encode())]
MIXED_LIST = b"".join(c1.ljust(20) + c3 + b"\r\n" for c1, c3 in MIXED_LINES)


# The list ab1.grp where names match without regard to case: it is AB1.GRP, the second
# group file, which the run refuses to empty.
ONE_FILE_IN_ANY_CASE = {"stdout": dialogue(b"ab1.grp", b"ab") + NINETY_NINE[0]
                        + refused_as_the_list(b"AB1.GRP"),
                        "status": 1, "added": NINETY_NINE[1]}

CASES = [
    Case("missing list",
         stdin=b"missing.txt\nab\n",
         stdout=dialogue(b"missing.txt", b"ab") + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1),
    Case("missing folder in the name",
         stdin=b"nodir/x.txt\nab\n",
         stdout=dialogue(b"nodir/x.txt", b"ab") + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1,
         # Windows names a missing folder "path not found".
         on_windows={"stdout": dialogue(b"nodir/x.txt", b"ab")
                     + b"\r\nDos Error  3, while Opening Ascii File.\r\n"}),
    Case("a file used as a folder",
         before={"list.txt": b""},
         stdin=b"list.txt/x\nab\n",
         stdout=dialogue(b"list.txt/x", b"ab") + b"\r\nDos Error  3, while Opening Ascii File.\r\n",
         status=1,
         # DOS looks for the file x in the folder list.txt, which is no folder.
         on_dos={"stdout": dialogue(b"list.txt/x", b"ab")
                 + b"\r\nDos Error  2, while Opening Ascii File.\r\n"}),
    Case("a folder as the list",
         before={"sub": FOLDER},
         stdin=b"sub\nab\n",
         stdout=dialogue(b"sub", b"ab") + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         status=1),
    Case("an unreadable list",
         hosts={POSIX},
         before={"list.txt": b"secret\r\n"},
         prepare=unreadable("list.txt"),
         as_nobody=True,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         status=1),
    Case("a NUL in the name",
         before={"list": b""},
         stdin=b"list\x00.txt\nab\n",
         stdout=dialogue(b"list\x00.txt", b"ab") + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1),
    Case("an empty list",
         before={"list.txt": b""},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         status=0),
    Case("a 13-character name is cut to 12",
         before={"abcdefghijkl": b""},
         stdin=b"abcdefghijklm\nab\n",
         stdout=dialogue(b"abcdefghijklm", b"ab") + SUCCESS,
         stderr=cut_name_read_hint(b"abcdefghijkl"),
         status=0),
    Case("answers ending in CR LF",
         before={"list.txt": b""},
         stdin=b"list.txt\r\nab\r\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         status=0),
    Case("standard input empty",
         stdin=b"",
         stdout=PROMPT_NAME + b"\r\n" + ANSWER_MISSING,
         status=1),
    Case("standard input closed",
         hosts={POSIX},
         stdin=b"",
         stdin_closed=True,
         stdout=PROMPT_NAME,
         stderr=b"Runtime error 006 at 0004:0002.\r\n",
         status=6),
    Case("standard output full",
         before={"list.txt": b""},
         stdin=b"list.txt\nab\n",
         stdout_to="/dev/full",
         stdout=b"",
         stderr=b"Runtime error 101 at 0004:0001.\r\n",
         status=101),
    Case("a Group ID with a slash",
         before={"list.txt": b""},
         stdin=b"list.txt\n../ab\n",
         stdout=dialogue(b"list.txt", b"../ab")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
    Case("three lines of 30 characters",
         before={"list.txt": b"".join(line + b"\r\n" for line in THIRTY)},
         stdin=b"list.txt\nab\n",
         stdout=b"ASCII input file name: list.txt\r\n" b"Group ID [up to 5 letters]: ab\r\n"
         b"Opening Group File Name: AB0.GRP\r\n" b"Reading for AB0\r\n" b" 1\r 2\r 3\r" b"\r\n"
         b"Writing AB0\r\n" b" 1\r 2\r 3\r" b"\r\n\r\n" b"\r\n"
         b" The Conversion program has ended succesfully. \r\n",
         status=0,
         added={"AB0.GRP": b"\x03\x00"
                + b"Anders, Birgit      \0" + b" " * 27 + b"\0" + b"Harbour Rd" + b" " * 17 + b"\0"
                + b" " * 8 + b"\0J\0\0\0\0"
                + b"Baptiste, Camille   \0" + b" " * 27 + b"\0" + b"Rue Lilas" + b" " * 18 + b"\0"
                + b" " * 8 + b"\0J\0\0\0\0"
                + b"Castell, Dario      \0" + b" " * 27 + b"\0" + b"Via Roma 8" + b" " * 17 + b"\0"
                + b" " * 8 + b"\0J\0\0\0\0"}),
    Case("lines of 20, 10 and 60 characters",
         before={"list.txt": b"12345678901234567890\r\n0123456789\r\n" + SIXTY + b"\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 3) + SUCCESS,
         status=0,
         added={"AB0.GRP": group_file(
             1, entry(b"ABCDEFGHIJKLMNOPQRST", b"abcdefghijklmnopqrstuvwxyz0"))}),
    Case("an empty line, and a last line without line end",
         before={"list.txt": THIRTY[0] + b"\r\n\r\n" + THIRTY[1]},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 3) + SUCCESS,
         status=0,
         added={"AB0.GRP": group_file(2, entry(b"Anders, Birgit", b"Harbour Rd"),
                                      entry(b"Baptiste, Camille", b"Rue Lilas"))}),
    Case("a Ctrl-Z inside a line ends the list",
         before={"list.txt": THIRTY[0] + b"\r\n" + THIRTY[1][:24] + b"\x1a" + THIRTY[2] + b"\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 2) + SUCCESS,
         status=0,
         added={"AB0.GRP": group_file(2, entry(b"Anders, Birgit", b"Harbour Rd"),
                                      entry(b"Baptiste, Camille", b"Rue "))}),
    Case("a Ctrl-Z as the first byte",
         before={"list.txt": b"\x1a" + THIRTY[0] + b"\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         status=0),
    Case("LF line ends make one line, and the hint says so",
         before={"list.txt": b"line one\nline two\nline three\nline four\nline five\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 1) + SUCCESS,
         stderr=NO_CR_HINT,
         status=0,
         added={"AB0.GRP": group_file(
             1, entry(b"line one\nline two\nli", b"ne three\nline four\nline fiv"))}),
    Case("CR LF LF leaves an LF at the start of the next line",
         before={"list.txt": THIRTY[0] + b"\r\n\n" + b"second" + b" " * 13 + b"third col\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 2) + SUCCESS,
         status=0,
         added={"AB0.GRP": group_file(2, entry(b"Anders, Birgit", b"Harbour Rd"),
                                      entry(b"second", b"third col"))}),
    Case("99 lines make one group",
         before={"list.txt": numbered_list(99)},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0] + SUCCESS,
         status=0,
         added=NINETY_NINE[1]),
    Case("100 lines make two groups",
         before={"list.txt": numbered_list(100)},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + ONE_HUNDRED[0] + SUCCESS,
         status=0,
         added=ONE_HUNDRED[1]),
    Case("99 lines and an empty one: the second group holds no entry",
         before={"list.txt": numbered_list(99) + b"\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0] + group_lines(b"AB1", 1) + SUCCESS,
         status=0,
         added={**NINETY_NINE[1], "AB1.GRP": b"\x00\x00"}),
    Case("a group of short lines alone",
         before={"list.txt": b"short\r\n12345678901234567890\r\n\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 3) + SUCCESS,
         status=0,
         added={"AB0.GRP": b"\x00\x00"}),
    Case("an empty identifier names the files by number",
         before={"list.txt": numbered_list(100)},
         stdin=b"list.txt\n\n",
         stdout=dialogue(b"list.txt", b"") + numbered_groups(100, b"")[0] + SUCCESS,
         status=0,
         added=numbered_groups(100, b"")[1]),
    Case("a 6-character identifier is cut to 5",
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nabcdef\n",
         stdout=dialogue(b"list.txt", b"abcdef") + numbered_groups(1, b"ABCDE")[0] + SUCCESS,
         status=0,
         added=numbered_groups(1, b"ABCDE")[1]),
    Case("accented letters in the identifier are upper-cased",
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\n\x82t\x84\n",
         stdout=dialogue(b"list.txt", b"\x82t\x84") + numbered_groups(1, b"\x90T\x8e")[0] + SUCCESS,
         status=0,
         added=numbered_groups(1, b"\x90T\x8e")[1],
         # DOSBox takes no byte above 127 in a name it makes on the host's disk.
         on_dos={"stdout": dialogue(b"list.txt", b"\x82t\x84")
                 + b"Opening Group File Name: \x90T\x8e0.GRP\r\n"
                 b"\r\nDos Error  3, while Opening Group file \x90T\x8e0.GRP\r\n",
                 "status": 1, "added": {}}),
    Case("group 12 is read for AB12",
         before={"list.txt": numbered_list(12 * 99 + 1)},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + GROUP_TWELVE[0] + SUCCESS,
         status=0,
         added=GROUP_TWELVE[1]),
    Case("the list on standard input after the answers",
         stdin=b"\nab\n" + numbered_list(100),
         stdout=dialogue(b"", b"ab") + ONE_HUNDRED[0] + SUCCESS,
         status=0,
         added=ONE_HUNDRED[1]),
    Case("99,000 lines fill groups 0 to 999",
         before={"list.txt": numbered_list(99000)},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + LIMIT[0] + SUCCESS,
         status=0,
         added=LIMIT[1]),
    Case("99,001 lines are more than the groups can hold",
         before={"list.txt": numbered_list(99000) + b"one line too many\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + LIMIT[0]
         + b"\r\nProblem 1100: Input has more than 99000 lines.",
         status=1,
         added=LIMIT[1]),
    Case("a folder in the way of the group file",
         before={"list.txt": numbered_list(100), "AB0.GRP": FOLDER},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"\r\nDos Error  5, while Opening Group file AB0.GRP\r\n",
         status=1,
         # DOS creates no file over a folder, and says it finds none.
         on_dos={"stdout": dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
                 b"\r\nDos Error  2, while Opening Group file AB0.GRP\r\n"}),
    Case("a folder that may not be written",
         hosts={POSIX},
         before={"list.txt": numbered_list(1)},
         prepare=read_only_folder,
         as_nobody=True,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"\r\nDos Error  5, while Opening Group file AB0.GRP\r\n",
         status=1),
    Case("an existing longer group file is replaced whole",
         before={"list.txt": numbered_list(1), "AB0.GRP": b"x" * 50000},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added=numbered_groups(1)[1]),
    Case("the disk fills up in the middle of a group",
         hosts={POSIX},
         stdin=b"\nab\n" + numbered_list(990),
         tmpfs="size=64k",
         stdout=b"",
         stderr=stop_then_incomplete_last(b"Runtime error 101 at 0002:0001.\r\n"),
         status=101,
         verify=full_disk_of(990)),
    # DOSBox reports a full disk truly on a disk image of its own: a FAT floppy of 360 KiB,
    # which holds 39 whole group files.
    Case("the floppy fills up in the middle of a group",
         hosts={DOS},
         stdin=b"\nab\n" + numbered_list(4500),
         dos_disk="360",
         stdout=b"",
         stderr=stop_then_incomplete_last(b"Runtime error 101 at 0002:0001.\r\n"),
         status=101,
         verify=full_disk_of(4500)),
    Case("a group file name that leads to a device: written to it as it is",
         hosts={POSIX, WINDOWS},
         before={"list.txt": numbered_list(1)},
         prepare=symlink("AB0.GRP", "/dev/null"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added={"AB0.GRP": ("link to", "/dev/null")}),
    Case("a group file that cannot take its header",
         hosts={POSIX},
         before={"list.txt": numbered_list(1)},
         prepare=link_to_dev_full("AB0.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n 1\r\r\n\r\nProblem 1099: Writing Group Header",
         stderr=incomplete_hint(b"AB0.GRP", 0),
         status=1,
         added={"AB0.GRP": ("link to", "/dev/full")}),
    Case("a read-only file system",
         hosts={POSIX},
         stdin=b"\nab\n" + numbered_list(1),
         tmpfs="ro,size=64k",
         stdout=dialogue(b"", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"\r\nProblem  150: Opening Group file AB0.GRP",
         status=1),
    Case("a file-size limit reached in the middle of a group",
         hosts={POSIX},
         before={"list.txt": numbered_list(150)},
         file_size_limit=5000,
         stdin=b"list.txt\nab\n",
         # 5000 bytes hold the header and 54 whole entries: the counters stop at 54.
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n" + counters(99) + b"\r\nWriting AB0\r\n" + counters(54),
         stderr=b"Runtime error 101 at 0002:0001.\r\n" + incomplete_hint(b"AB0.GRP", 5000),
         status=101,
         added={"AB0.GRP": numbered_groups(99)[1]["AB0.GRP"][:5000]}),
    Case("a file-size limit of one byte: not even the header",
         hosts={POSIX},
         before={"list.txt": numbered_list(150)},
         file_size_limit=1,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n" + counters(99) + b"\r\n\r\nProblem 1099: Writing Group Header",
         stderr=incomplete_hint(b"AB0.GRP", 1),
         status=1,
         added={"AB0.GRP": b"\x63"}),
    Case("a file-size limit of 1 KiB: the header and 11 entries",
         hosts={POSIX},
         before={"list.txt": numbered_list(150)},
         file_size_limit=1024,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n" + counters(99) + b"\r\nWriting AB0\r\n" + counters(11),
         stderr=b"Runtime error 101 at 0002:0001.\r\n" + incomplete_hint(b"AB0.GRP", 1024),
         status=101,
         added={"AB0.GRP": numbered_groups(99)[1]["AB0.GRP"][:1024]}),
    Case("a file-size limit of 10 KiB holds the largest group file",
         hosts={POSIX},
         before={"list.txt": numbered_list(150)},
         file_size_limit=10240,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(150)[0] + SUCCESS,
         status=0,
         added=numbered_groups(150)[1]),
    Case("answers of a mebibyte are cut",
         stdin=b"a" * ONE_MIB + b"\n" + b"b" * ONE_MIB + b"\n",
         stdout=dialogue(b"a" * ONE_MIB, b"b" * ONE_MIB)
         + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         stderr=cut_name_hint(b"a" * 12),
         status=1),
    Case("answers with control and high bytes",
         hosts={POSIX, WEB},
         before={"\udcff\x1a": numbered_list(1)},
         stdin=b"\xff\x1a\n\x01\xff\x00x\n",
         stdout=dialogue(b"\xff\x1a", b"\x01\xff\x00x")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
    Case("a group file named with control and high bytes",
         hosts={POSIX, WEB},
         before={"\udcff\x1a": numbered_list(1)},
         stdin=b"\xff\x1a\n\x01\xff\x84\n",
         stdout=dialogue(b"\xff\x1a", b"\x01\xff\x84") + numbered_groups(1, b"\x01\xff\x8e")[0]
         + SUCCESS,
         status=0,
         added=numbered_groups(1, b"\x01\xff\x8e")[1]),
    Case("a CR alone does not end an answer",
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\rab\nab\n",
         stdout=dialogue(b"list.txt\rab", b"ab")
         + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1,
         # A control character is no part of a name on Windows.
         on_windows={"stdout": dialogue(b"list.txt\rab", b"ab")
                     + b"\r\nProblem  123: Opening Ascii File."},
         # DOS refuses the control character in a name as a path it cannot find.
         on_dos={"stdout": dialogue(b"list.txt\rab", b"ab")
                 + b"\r\nDos Error  3, while Opening Ascii File.\r\n"}),
    Case("answers without a final line end",
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nab",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added=numbered_groups(1)[1]),
    Case("a list of random bytes",
         before={"list.txt": RANDOM_LISTS[0]},
         stdin=b"list.txt\nab\n",
         stdout=b"", status=0, verify=verify_structure(RANDOM_LISTS[0])),
    Case("a list of random bytes without Ctrl-Z",
         before={"list.txt": RANDOM_LISTS[1]},
         stdin=b"list.txt\nab\n",
         stdout=b"", status=0, verify=verify_structure(RANDOM_LISTS[1])),
    Case("a list of random short lines",
         before={"list.txt": RANDOM_LISTS[2]},
         stdin=b"list.txt\nab\n",
         stdout=b"", status=0, verify=verify_structure(RANDOM_LISTS[2])),
    Case("an endless list on standard input stops at the group limit",
         stdin_command=["sh", "-c", "printf '\\nab\\n'; exec yes \"$0\"",
                        ENDLESS_LINE.decode() + "\r"],
         stdin=b"",
         stdout=dialogue(b"", b"ab") + ENDLESS[0]
         + b"\r\nProblem 1100: Input has more than 99000 lines.",
         status=1,
         added=ENDLESS[1]),
    Case("a list that is a FIFO",
         hosts={POSIX, WINDOWS},
         prepare=fifo_fed_with("list.fifo", numbered_list(100)),
         stdin=b"list.fifo\nab\n",
         stdout=dialogue(b"list.fifo", b"ab") + ONE_HUNDRED[0] + SUCCESS,
         status=0,
         added={"list.fifo": ("fifo",), **ONE_HUNDRED[1]}),
    Case("a list that is a FIFO whose writer comes after the open",
         hosts={POSIX},
         prepare=fifo_fed_once_opened("list.fifo", numbered_list(100)),
         stdin=b"list.fifo\nab\n",
         stdout=dialogue(b"list.fifo", b"ab") + ONE_HUNDRED[0] + SUCCESS,
         status=0,
         added={"list.fifo": ("fifo",), **ONE_HUNDRED[1]}),
    Case("a symlink loop as the list",
         hosts={POSIX, WINDOWS},
         prepare=symlink_loop("loop"),
         stdin=b"loop\nab\n",
         stdout=dialogue(b"loop", b"ab") + b"\r\nDos Error  3, while Opening Ascii File.\r\n",
         status=1,
         added={"loop": ("link to", "loop")}),
    Case("an unknown argument touches no file",
         arguments=["--frobnicate"],
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nab\n",
         stdout=b"",
         stderr=b"asc2grp: unknown option '--frobnicate'; see 'asc2grp --help'\n",
         status=2),
    # Help and the version take no argument after them, whatever it is: one wording, as
    # grpview's.
    *(Case(f"an argument after {' '.join(arguments[:-1])} is refused as unexpected",
           arguments=arguments,
           stdin=b"",
           stdout=b"",
           stderr=b"asc2grp: unexpected argument '" + os.fsencode(arguments[-1])
           + b"'; see 'asc2grp --help'\n",
           status=2)
      for arguments in (["--version", "extra"], ["-h", "extra"], ["--help", "--utf8"],
                        ["--utf8", "--help", "--"])),
    Case("-- alone ends the options: the dialogue runs",
         arguments=["--"],
         before={"list.txt": numbered_list(3)},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(3)[0] + SUCCESS,
         status=0,
         added=numbered_groups(3)[1]),
    Case("--utf8 before -- is the option",
         arguments=["--utf8", "--"],
         before={"list.txt": UTF8_LIST},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 4) + SUCCESS,
         status=0,
         added=CP437_TWIN_FILES),
    Case("/? is no request for help where the host's commands have it not",
         hosts={POSIX, WEB},
         arguments=["/?"],
         stdin=b"",
         stdout=b"",
         stderr=b"asc2grp: unknown argument '/?'; see 'asc2grp --help'\n",
         status=2),
    # A refused argument is named as grpview shows a name: a control byte as \xHH and a
    # backslash as \\, so that no terminal control sequence reaches the terminal. One that
    # starts with "-" is an unknown option.
    *(Case(f"the argument {argument!r} is refused, named as shown",
           arguments=arguments,
           stdin=b"",
           stdout=b"",
           stderr=b"asc2grp: " + said + b"; see 'asc2grp --help'\n",
           status=2)
      for arguments, said in (
          (["-x"], b"unknown option '-x'"),
          (["--\x1b[2Jx"], b"unknown option '--\\x1B[2Jx'"),
          (["two\nlines"], b"unknown argument 'two\\x0Alines'"),
          (["back\\slash"], b"unknown argument 'back\\\\slash'"),
          (["-"], b"unknown argument '-'"),
          # Read as typed, in UTF-8, on Windows too, whatever its code pages.
          (["\u00e9t\u00e9"], b"unknown argument '\xc3\xa9t\xc3\xa9'"),
          # After -- an argument is no option, and asc2grp takes none.
          (["--", "--utf8"], b"unknown argument '--utf8'"),
          (["--", "--"], b"unknown argument '--'"))
      for argument in [" ".join(arguments)]),
    Case("help that cannot be written",
         arguments=["--help"],
         stdin=b"",
         stdout_to="/dev/full",
         stdout=b"",
         status=1),
    Case("standard output closed",
         hosts={POSIX},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nab\n",
         stdout_closed=True,
         stdout=b"",
         stderr=b"Runtime error 006 at 0004:0001.\r\n",
         status=6),
    Case("standard output a pipe whose reader has gone",
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nab\n",
         stdout_to=READER_GONE,
         stdout=b"",
         stderr=b"Runtime error 160 at 0004:0001.\r\n",
         status=160),
    Case("help to a pipe whose reader has gone",
         arguments=["--help"],
         stdin=b"",
         stdout_to=READER_GONE,
         stdout=b"",
         status=1),
    Case("standard error closed: the stop line lands in no group file",
         hosts={POSIX},
         # Standard output, a file, reaches the size limit first, while a group file is open.
         stdin=b"\nab\n" + numbered_list(5000),
         stdout_to=REGULAR_FILE,
         stderr_closed=True,
         file_size_limit=10240,
         stdout=b"",
         status=101,
         verify=verify_groups_are_whole_or_a_prefix(5000, 10240)),
    Case("the second group's header cannot be written",
         hosts={POSIX},
         before={"list.txt": numbered_list(150)},
         prepare=link_to_dev_full("AB1.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0]
         + b"Opening Group File Name: AB1.GRP\r\nReading for AB1\r\n" + counters(51)
         + b"\r\n\r\nProblem 1099: Writing Group Header",
         stderr=incomplete_hint(b"AB1.GRP", 0),
         status=1,
         added={**NINETY_NINE[1], "AB1.GRP": ("link to", "/dev/full")}),
    Case("a folder in the way of the second group file",
         before={"list.txt": numbered_list(150), "AB1.GRP": FOLDER},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0]
         + b"Opening Group File Name: AB1.GRP\r\n"
         b"\r\nDos Error  5, while Opening Group file AB1.GRP\r\n",
         status=1,
         added=NINETY_NINE[1],
         on_dos={"stdout": dialogue(b"list.txt", b"ab") + NINETY_NINE[0]
                 + b"Opening Group File Name: AB1.GRP\r\n"
                 b"\r\nDos Error  2, while Opening Group file AB1.GRP\r\n"}),
    Case("a Group ID with a backslash on Windows",
         hosts={WINDOWS, DOS},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\n..\\ab\n",
         stdout=dialogue(b"list.txt", b"..\\ab")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
    Case("a Group ID with a colon on Windows",
         hosts={WINDOWS, DOS},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nc:ab\n",
         stdout=dialogue(b"list.txt", b"c:ab")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
    Case("a Group ID that names a device on Windows",
         hosts={WINDOWS, DOS},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\ncOm\n",
         stdout=dialogue(b"list.txt", b"cOm") + b"\r\nProblem 1102: Group ID names a device.",
         status=1),
    Case("a Group ID that is LPT on Windows",
         hosts={WINDOWS, DOS},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\nlpt\n",
         stdout=dialogue(b"list.txt", b"lpt") + b"\r\nProblem 1102: Group ID names a device.",
         status=1),
    # Windows reads a name whose part before its first dot, blanks at its end dropped, is a
    # device's as that device, whatever follows: nul. would make NUL.0.GRP, the null device,
    # and con.x CON.X0.GRP, the console. COM and AUX are not run: under wine they reach a
    # serial line.
    *(Case(f"the Group ID {group_id!r} names a device on Windows",
           hosts={WINDOWS, DOS},
           before={"list.txt": numbered_list(1)},
           stdin=b"list.txt\n" + group_id + b"\n",
           stdout=dialogue(b"list.txt", group_id) + b"\r\nProblem 1102: Group ID names a device.",
           status=1)
      for group_id in (b"nul.", b"NUL.", b"Nul.x", b"nul .", b"con.", b"cOn.x", b"PRN.", b"prn.",
                       b"lpt1.", b"LpT9.")),
    # And where the part before the first dot is no device's name, the names are files.
    *(Case(f"the Group ID {group_id!r} makes files on Windows",
           hosts={WINDOWS, DOS},
           before={"list.txt": numbered_list(1)},
           stdin=b"list.txt\n" + group_id + b"\n",
           stdout=dialogue(b"list.txt", group_id) + numbered_groups(1, group_id.upper())[0]
           + SUCCESS,
           status=0,
           added=numbered_groups(1, group_id.upper())[1],
           on_dos=refused_on_dos(group_id) if b"." in group_id else {})
      for group_id in (b"nul", b"Prn", b"null.", b"lpt.")),
    Case("a Group ID that Windows refuses in a file name",
         hosts={WINDOWS},
         before={"list.txt": numbered_list(1)},
         stdin=b"list.txt\na?\n",
         stdout=dialogue(b"list.txt", b"a?") + b"Opening Group File Name: A?0.GRP\r\n"
         b"\r\nProblem  123: Opening Group file A?0.GRP",
         status=1),
    Case("a UTF-8 list makes the group files its code page 437 twin makes",
         arguments=["--utf8"],
         before={"list.txt": UTF8_LIST},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 4) + SUCCESS,
         status=0,
         added=CP437_TWIN_FILES),
    Case("the same list in code page 437, without the flag",
         before={"list.txt": CP437_TWIN},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 4) + SUCCESS,
         status=0,
         added=CP437_TWIN_FILES),
    Case("a UTF-8 list read without the flag: the hint names --utf8",
         before={"list.txt": UTF8_LIST},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 4) + SUCCESS,
         stderr=UTF8_HINT,
         status=0,
         verify=lambda test, stdout, files: test.assertEqual(files["AB0.GRP"][:2], b"\x03\x00")),
    Case("a UTF-8 list with LF line ends alone: both hints, the LF one first",
         before={"list.txt": "M\u00fcller, J\u00f6rg     Stra\u00dfe 4\n"
                 "Second line\n".encode()},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 1) + SUCCESS,
         stderr=NO_CR_HINT + UTF8_HINT,
         status=0,
         verify=lambda test, stdout, files: test.assertEqual(files["AB0.GRP"][:2], b"\x01\x00")),
    Case("a UTF-8 list on standard input",
         arguments=["--utf8"],
         stdin=b"\nab\n" + UTF8_LIST,
         stdout=dialogue(b"", b"ab") + group_lines(b"AB0", 4) + SUCCESS,
         status=0,
         added=CP437_TWIN_FILES),
    Case("a byte order mark alone is an empty list",
         arguments=["--utf8"],
         before={"list.txt": b"\xef\xbb\xbf"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         status=0),
    Case("a list that starts like a byte order mark but is none",
         arguments=["--utf8"],
         before={"list.txt": b"\xef\xbbNo mark\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n\r\nProblem 1104: List line 1 is not UTF-8.",
         stderr=incomplete_hint(b"AB0.GRP", 0),
         status=1,
         added={"AB0.GRP": b""}),
    Case("a line that is not UTF-8 stops the run and names the line",
         arguments=["--utf8"],
         before={"list.txt": "Anders, Birgit      Harbour Road\r\n"
                 "Br\u00fcck, J\u00f6rg       Stra\u00dfe 4\r\n".encode()
                 + b"Caf\xe9 in code page 1252\r\nnever read\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n 1\r 2\r\r\nProblem 1104: List line 3 is not UTF-8.",
         stderr=incomplete_hint(b"AB0.GRP", 0),
         status=1,
         added={"AB0.GRP": b""}),
    Case("a character code page 437 lacks stops the run and names the line",
         arguments=["--utf8"],
         before={"list.txt": numbered_list(99) + "Price               5 \u20ac\r\n".encode()},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0]
         + b"Opening Group File Name: AB1.GRP\r\nReading for AB1\r\n"
         b"\r\nProblem 1105: List line 100 holds a character code page 437 lacks.",
         stderr=incomplete_hint(b"AB1.GRP", 0),
         status=1,
         added={**NINETY_NINE[1], "AB1.GRP": b""}),
    Case("a stop in the middle of a group empties an earlier run's file and says so",
         arguments=["--utf8"],
         before={"list.txt": b"Caf\xe9 in code page 1252\r\n", "AB0.GRP": ONE_FIFTY},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n\r\nProblem 1104: List line 1 is not UTF-8.",
         stderr=incomplete_hint(b"AB0.GRP", 0),
         status=1,
         added={"AB0.GRP": b""}),
    Case("--utf8 twice is refused, as an argument where it does not go",
         arguments=["--utf8", "--utf8"],
         stdin=b"",
         stdout=b"",
         stderr=b"asc2grp: unexpected argument '--utf8'; see 'asc2grp --help'\n",
         status=2),
    Case("--utf8 with another argument is refused",
         arguments=["--utf8", "list.txt"],
         stdin=b"",
         stdout=b"",
         stderr=b"asc2grp: unknown argument 'list.txt'; see 'asc2grp --help'\n",
         status=2),
    Case("a Group ID with a NUL",
         before={"list.txt": b""},
         stdin=b"list.txt\na\x00b\n",
         stdout=dialogue(b"list.txt", b"a\x00b")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
    Case("the list is the first group file",
         before={"AB0.GRP": ONE_FIFTY},
         stdin=b"AB0.GRP\nab\n",
         stdout=dialogue(b"AB0.GRP", b"ab") + refused_as_the_list(b"AB0.GRP"),
         status=1),
    Case("the list is a later group file: the groups before it stay whole",
         before={"AB1.GRP": ONE_FIFTY},
         stdin=b"AB1.GRP\nab\n",
         stdout=dialogue(b"AB1.GRP", b"ab") + NINETY_NINE[0] + refused_as_the_list(b"AB1.GRP"),
         status=1,
         added=NINETY_NINE[1]),
    Case("the list under a second name that is a group file's",
         hosts={POSIX, WINDOWS},
         before={"list.txt": ONE_FIFTY},
         prepare=hard_link("list.txt", "AB1.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0] + refused_as_the_list(b"AB1.GRP"),
         status=1,
         added={**NINETY_NINE[1], "AB1.GRP": ONE_FIFTY}),
    Case("a group file name that is a link to the list",
         hosts={POSIX, WINDOWS},
         before={"list.txt": ONE_FIFTY},
         prepare=symlink("AB1.GRP", "list.txt"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0] + refused_as_the_list(b"AB1.GRP"),
         status=1,
         added={**NINETY_NINE[1], "AB1.GRP": ("link to", "list.txt")}),
    Case("the list named through a link to a group file",
         hosts={POSIX, WINDOWS},
         before={"AB0.GRP": ONE_FIFTY},
         prepare=symlink("list.txt", "AB0.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + refused_as_the_list(b"AB0.GRP"),
         status=1,
         added={"list.txt": ("link to", "AB0.GRP")}),
    Case("the list on standard input redirected from a group file",
         hosts={POSIX, WINDOWS},
         before={"AB1.GRP": b"\nab\n" + ONE_FIFTY},
         stdin_file="AB1.GRP",
         stdin=b"",
         stdout=dialogue(b"", b"ab") + NINETY_NINE[0] + refused_as_the_list(b"AB1.GRP"),
         status=1,
         added=NINETY_NINE[1]),
    Case("standard input that is a folder",
         hosts={POSIX, WINDOWS},
         before={"sub": FOLDER},
         stdin_file="sub",
         stdin=b"",
         stdout=PROMPT_NAME,
         stderr=b"Runtime error 005 at 0004:0002.\r\n",
         status=5,
         # Windows calls the read an invalid function, a code no runtime stop names.
         on_windows={"stderr": b"Runtime error 162 at 0004:0002.\r\n", "status": 162}),
    Case("a list named in small letters beside its group file",
         before={"ab1.grp": ONE_FIFTY},
         stdin=b"ab1.grp\nab\n",
         stdout=dialogue(b"ab1.grp", b"ab") + ONE_FIFTY_GROUPS[0] + SUCCESS,
         status=0,
         added=ONE_FIFTY_GROUPS[1],
         # Windows' and DOS's names match without regard to case: the two are one file.
         on_windows=ONE_FILE_IN_ANY_CASE,
         on_dos=ONE_FILE_IN_ANY_CASE),
    Case("a group file name that is a link to another file is written through",
         hosts={POSIX, WINDOWS},
         before={"list.txt": numbered_list(1), "kept.bin": b"x" * 500},
         prepare=symlink("AB0.GRP", "kept.bin"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added={"AB0.GRP": ("link to", "kept.bin"), "kept.bin": numbered_groups(1)[1]["AB0.GRP"]}),
    Case("a group file name that is a link to no file yet makes that file",
         hosts={POSIX, WINDOWS},
         before={"list.txt": numbered_list(1)},
         prepare=symlink("AB0.GRP", "made.bin"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added={"AB0.GRP": ("link to", "made.bin"), "made.bin": numbered_groups(1)[1]["AB0.GRP"]}),
    Case("a group file's mode is 0666 less the umask",
         hosts={POSIX},  # the one host whose files have modes
         before={"list.txt": numbered_list(1)},
         umask=0o027,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added=numbered_groups(1)[1]),
    # A umask that clears only the others' write bit: a file made 0644 would keep the
    # group from writing it.
    Case("a group file's mode keeps the group's write bit when the umask does",
         hosts={POSIX},
         before={"list.txt": numbered_list(1)},
         umask=0o002,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         status=0,
         added=numbered_groups(1)[1]),
    Case("UTF-8 columns in some lines only: no hint",
         before={"list.txt": MIXED_LIST},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 3) + SUCCESS,
         status=0,
         added={"AB0.GRP": group_file(3, *(entry(c1, c3) for c1, c3 in MIXED_LINES))}),
    # Standard input by another name is read on from where the answers left it.
    *(Case(f"the list named {name.decode()}, piped after the answers",
           hosts={POSIX, WEB},
           stdin=name + b"\nab\n" + THREE_THOUSAND,
           stdout=dialogue(name, b"ab") + THREE_THOUSAND_GROUPS[0] + SUCCESS,
           status=0,
           added=THREE_THOUSAND_GROUPS[1],
           # The page's folder holds what was added to it, and no device.
           on_web={"stdout": dialogue(name, b"ab") + NOT_FOUND, "status": 1, "added": {}})
      for name in (b"/dev/stdin", b"/dev/fd/0")),
    Case("the list named /dev/stdin, standard input redirected from a file",
         hosts={POSIX},
         before={"answers.in": b"/dev/stdin\nab\n" + THREE_THOUSAND},
         stdin_file="answers.in",
         stdin=b"",
         stdout=dialogue(b"/dev/stdin", b"ab") + THREE_THOUSAND_GROUPS[0] + SUCCESS,
         status=0,
         added=THREE_THOUSAND_GROUPS[1]),
    Case("the list named as the FIFO standard input is, its writer gone",
         hosts={POSIX},
         stdin_fifo="list.fifo",
         stdin=b"list.fifo\nab\n" + numbered_list(100),
         stdout=dialogue(b"list.fifo", b"ab") + ONE_HUNDRED[0] + SUCCESS,
         status=0,
         added={"list.fifo": ("fifo",), **ONE_HUNDRED[1]}),
    *(Case(f"the list named {name.decode()}, standard input a socket",
           hosts={POSIX},
           stdin_socket=True,
           stdin=name + b"\nab\n" + numbered_list(100),
           stdout=dialogue(name, b"ab") + ONE_HUNDRED[0] + SUCCESS,
           status=0,
           added=ONE_HUNDRED[1])
      for name in (b"/dev/stdin", b"/dev/fd/0")),
    Case("the list named as the file standard input is redirected from",
         hosts={POSIX, WINDOWS},
         before={"in.txt": b"in.txt\nab\n" + THREE_THOUSAND},
         stdin_file="in.txt",
         stdin=b"",
         stdout=dialogue(b"in.txt", b"ab") + THREE_THOUSAND_GROUPS[0] + SUCCESS,
         status=0,
         added=THREE_THOUSAND_GROUPS[1]),
    # A group file that is one made before in the same run is left alone.
    Case("a group file name that is a link to a group file made before",
         hosts={POSIX, WINDOWS},
         before={"list.txt": ONE_FIFTY},
         prepare=symlink("AB1.GRP", "AB0.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + NINETY_NINE[0] + made_before(b"AB1.GRP", b"AB0.GRP"),
         status=1,
         added={**NINETY_NINE[1], "AB1.GRP": ("link to", "AB0.GRP")}),
    Case("a group file name that is a second name of an earlier group file of the run",
         hosts={POSIX, WINDOWS},
         before={"list.txt": numbered_list(250), "AB0.GRP": b"an earlier run's bytes"},
         prepare=hard_link("AB0.GRP", "AB2.GRP"),
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(198)[0]
         + made_before(b"AB2.GRP", b"AB0.GRP"),
         status=1,
         added={**numbered_groups(198)[1], "AB2.GRP": numbered_groups(198)[1]["AB0.GRP"]}),
    # Standard input that ends before an answer leaves nothing to run on.
    Case("no answer to the second question",
         before={"phone.txt": numbered_list(1)},
         stdin=b"phone.txt\n",
         stdout=PROMPT_NAME + b"phone.txt\r\n" + PROMPT_ID + b"\r\n" + ANSWER_MISSING,
         status=1),
    # Editors' "Unicode": UTF-16 with its byte order mark, low or high byte first, is read
    # as UTF-16 with or without --utf8; its characters become code page 437, and the
    # columns count characters. The character Ctrl-Z ends it.
    *(Case(f"a list saved as UTF-16, {order} byte first{', --utf8' * utf8}",
           arguments=["--utf8"] * utf8,
           before={"list.txt": utf16(
               "M\u00fcller, J\u00f6rg        Stra\u00dfe 4 \u2502 \u03b1\u0393              "
               "tail \u20ac\r\n"
               "short\r\n"
               "1234567890123456789\u00e9\u00e8 la fin\x1a\u20ac", order)},
           stdin=b"list.txt\nab\n",
           stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 3) + SUCCESS,
           status=0,
           added={"AB0.GRP": group_file(2, entry(b"M\x81ller, J\x94rg", b"Stra\xe1e 4 \xb3 \xe0\xe2"),
                                         entry(b"1234567890123456789\x82", b"\x8a la fin"))})
      for order in ("low", "high") for utf8 in (False, True)),
    Case("a list saved as UTF-16 with LF line ends alone is one line",
         before={"list.txt": utf16("Anders\nBirgit\n", "low")},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 1) + SUCCESS,
         stderr=NO_CR_HINT,
         status=0,
         added={"AB0.GRP": b"\x00\x00"}),
    # Behind answers of an odd number of bytes, a code unit stands across the edge of each
    # block the list is read in.
    Case("a list saved as UTF-16 on standard input after the answers",
         stdin=b"\nabc\n" + utf16(numbered_list(1400).decode("ascii"), "low"),
         stdout=dialogue(b"", b"abc") + numbered_groups(1400, b"ABC")[0] + SUCCESS,
         status=0,
         added=numbered_groups(1400, b"ABC")[1]),
    Case("a list saved as UTF-16 of more than 99 lines",
         before={"list.txt": utf16("".join(f"Name {i:06d}".ljust(20) + f"Street {i:06d}\r\n"
                                           for i in range(100)), "high")},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + numbered_groups(100)[0] + SUCCESS,
         status=0,
         added=numbered_groups(100)[1]),
    *(Case(f"a list saved as UTF-16 {what}",
           before={"list.txt": utf16(text, "low") + tail},
           stdin=b"list.txt\nab\n",
           stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
           b"Reading for AB0\r\n" + counters(1) + b"\r\nProblem 1104: List line 2 is not UTF-16.",
           stderr=incomplete_hint(b"AB0.GRP", 0),
           status=1,
           added={"AB0.GRP": b""})
      for what, text, tail in (
          ("with a lone surrogate", "Anders\r\nBirgit \udc00\r\n", b""),
          ("that ends in half a character", "Anders\r\nBirgit", b"\x00"))),
    # The hints after a run that went wrong without a word.
    # UTF-16 saved without its mark: read as code page 437, its CR ends a line and the NUL
    # after it starts the next; with LF line ends alone it is one line, and that hint comes
    # first. The start is looked at once: a list of more than 99 lines has one hint.
    *(Case(f"a list saved as UTF-16 without a mark, {what}",
           before={"list.txt": listing},
           stdin=b"list.txt\nab\n",
           stdout=dialogue(b"list.txt", b"ab") + shown + SUCCESS,
           stderr=hints,
           status=0,
           added=dict.fromkeys(made, b"\x00\x00"))
      for what, listing, shown, hints, made in (
          ("low byte first", b"N\0a\0m\0e\0\r\0\n\0", group_lines(b"AB0", 2),
           UTF16_HINT, ["AB0.GRP"]),
          ("high byte first", b"\0N\0a\0m\0e\0\r\0\n", group_lines(b"AB0", 2),
           UTF16_HINT, ["AB0.GRP"]),
          ("low byte first, LF line ends", b"N\0a\0m\0e\0\n\0", group_lines(b"AB0", 1),
           NO_CR_HINT + UTF16_HINT, ["AB0.GRP"]),
          ("more than 99 lines", b"N\0a\0m\0e\0\r\0\n\0" * 100,
           group_lines(b"AB0", 99) + group_lines(b"AB1", 2), UTF16_HINT, ["AB0.GRP", "AB1.GRP"]))),
    Case("a list saved as UTF-16 without a mark, --utf8",
         arguments=["--utf8"],
         before={"list.txt": b"\0N\0a\0m\0e\0\r\0\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 2) + SUCCESS,
         stderr=UTF16_HINT,
         status=0,
         added={"AB0.GRP": b"\x00\x00"}),
    # A file that is no text, picked as the list, is named by its first bytes.
    *(Case(f"a list that begins like {what}",
           before={"list.txt": start + b"\r\n"},
           stdin=b"list.txt\nab\n",
           stdout=dialogue(b"list.txt", b"ab") + group_lines(b"AB0", 1) + SUCCESS,
           stderr=b"asc2grp: the list looks like " + what.encode() + b", not text; save it as text.\n",
           status=0,
           added={"AB0.GRP": b"\x00\x00"})
      for what, start in (
          ("a zip file (a spreadsheet or document)", b"PK\x03\x04\x14\x00\x06\x00"),
          ("a PDF document", b"%PDF-1.7"),
          ("a PNG image", b"\x89PNG"),
          ("a GIF image", b"GIF89a\x01\x00\x01\x00"),
          ("a JPEG image", b"\xff\xd8\xff\xe0\x00\x10JFIF"))),
    Case("a group file of an earlier run follows this run's",
         before={"list.txt": ONE_FIFTY, **numbered_groups(450)[1]},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + ONE_FIFTY_GROUPS[0] + SUCCESS,
         stderr=left_behind_hint(b"AB2.GRP"),
         status=0,
         added=ONE_FIFTY_GROUPS[1]),
    Case("an empty list beside a group file of an earlier run",
         before={"list.txt": b"", "AB0.GRP": NINETY_NINE[1]["AB0.GRP"]},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         stderr=left_behind_hint(b"AB0.GRP"),
         status=0),
    Case("a group file of an earlier run named with a control byte",
         hosts={POSIX, WEB},
         before={"list.txt": numbered_list(1), "A\x1bB1.GRP": b"earlier"},
         stdin=b"list.txt\na\x1bb\n",
         stdout=dialogue(b"list.txt", b"a\x1bb") + numbered_groups(1, b"A\x1bB")[0] + SUCCESS,
         stderr=left_behind_hint(b"A\\x1BB1.GRP"),
         status=0,
         added=numbered_groups(1, b"A\x1bB")[1]),
    Case("a list name longer than 12 characters is looked for cut",
         before={"my_long_list.txt": numbered_list(1)},
         stdin=b"my_long_list.txt\nab\n",
         stdout=dialogue(b"my_long_list.txt", b"ab") + NOT_FOUND,
         stderr=cut_name_hint(b"my_long_list"),
         status=1),
    Case("a cut list name that is there is read, and said so",
         before={"my_long_list": numbered_list(1)},
         stdin=b"my_long_list.txt\nab\n",
         stdout=dialogue(b"my_long_list.txt", b"ab") + numbered_groups(1)[0] + SUCCESS,
         stderr=cut_name_read_hint(b"my_long_list"),
         status=0,
         added=numbered_groups(1)[1]),
    # 12 characters that are a DOS name as well: eight, a dot and three.
    Case("a cut list name of eight and three characters that is there is read, and said so",
         before={"namelist.txt": numbered_list(1)},
         stdin=b"namelist.txt.old\nab\n",
         stdout=dialogue(b"namelist.txt.old", b"ab") + numbered_groups(1)[0] + SUCCESS,
         stderr=cut_name_read_hint(b"namelist.txt"),
         status=0,
         added=numbered_groups(1)[1]),
    Case("a missing list of 12 characters: no hint",
         stdin=b"twelve_chars\nab\n",
         stdout=dialogue(b"twelve_chars", b"ab") + NOT_FOUND,
         status=1),
    Case("a missing list of 13 characters: the hint names the 12 looked for",
         stdin=b"thirteen_char\nab\n",
         stdout=dialogue(b"thirteen_char", b"ab") + NOT_FOUND,
         stderr=cut_name_hint(b"thirteen_cha"),
         status=1),
    Case("a cut list name in a folder that is not there",
         stdin=b"nofolder/list_of_names.txt\nab\n",
         stdout=dialogue(b"nofolder/list_of_names.txt", b"ab") + NOT_FOUND,
         stderr=cut_name_hint(b"nofolder/lis"),
         status=1,
         on_windows={"stdout": dialogue(b"nofolder/list_of_names.txt", b"ab")
                     + b"\r\nDos Error  3, while Opening Ascii File.\r\n"}),
    Case("a cut list name whose folder part is a file",
         before={"list.txt": b""},
         stdin=b"list.txt/abcdefghijk\nab\n",
         stdout=dialogue(b"list.txt/abcdefghijk", b"ab")
         + b"\r\nDos Error  3, while Opening Ascii File.\r\n",
         stderr=cut_name_hint(b"list.txt/abc"),
         status=1,
         # DOS looks for the file abc in the folder list.txt, which is no folder.
         on_dos={"stdout": dialogue(b"list.txt/abcdefghijk", b"ab")
                 + b"\r\nDos Error  2, while Opening Ascii File.\r\n"}),
    Case("a cut list name that is a folder could not be read",
         before={"long_folder_": FOLDER},
         stdin=b"long_folder_name\nab\n",
         stdout=dialogue(b"long_folder_name", b"ab")
         + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         stderr=cut_name_unreadable_hint(b"long_folder_"),
         status=1),
    Case("a cut list name of eight and three characters that is a folder could not be read",
         before={"lists_24.old": FOLDER},
         stdin=b"lists_24.older\nab\n",
         stdout=dialogue(b"lists_24.older", b"ab")
         + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         stderr=cut_name_unreadable_hint(b"lists_24.old"),
         status=1),
    Case("a folder named in 12 characters: no hint",
         before={"lists_24.old": FOLDER},
         stdin=b"lists_24.old\nab\n",
         stdout=dialogue(b"lists_24.old", b"ab")
         + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         status=1),
    Case("a cut list name with control bytes is shown escaped",
         hosts={POSIX, WEB},
         stdin=b"\x1b[2Jabcdefgh.txt\nab\n",
         stdout=dialogue(b"\x1b[2Jabcdefgh.txt", b"ab") + NOT_FOUND,
         stderr=cut_name_hint(b"\\x1B[2Jabcdefgh"),
         status=1),
    # Standard output and standard error as one stream (2>&1): whatever goes to standard
    # error follows the console's bytes before it, never lands inside them.
    Case("the hints follow the transcript on one stream",
         one_stream=True,
         before={"namelist.txt": b"N\0a\0m\0e\0\n\0", "AB1.GRP": b"an earlier run's"},
         stdin=b"namelist.txt.old\nab\n",
         stdout=dialogue(b"namelist.txt.old", b"ab") + group_lines(b"AB0", 1) + SUCCESS
         + NO_CR_HINT + UTF16_HINT + cut_name_read_hint(b"namelist.txt")
         + left_behind_hint(b"AB1.GRP"),
         status=0,
         added={"AB0.GRP": b"\x00\x00"}),
    Case("the hints come in their order",
         before={"namelist.txt": b"PK\x03\x04\r\nM\xc3\xbcller".ljust(28) + b"Stra\xc3\x9fe\r\n",
                 "AB1.GRP": b"an earlier run's"},
         stdin=b"namelist.txt.old\nab\n",
         stdout=dialogue(b"namelist.txt.old", b"ab") + group_lines(b"AB0", 2) + SUCCESS,
         stderr=UTF8_HINT + ZIP_HINT + cut_name_read_hint(b"namelist.txt")
         + left_behind_hint(b"AB1.GRP"),
         status=0,
         added={"AB0.GRP": group_file(1, entry(b"M\xc3\xbcller", b"Stra\xc3\x9fe"))}),
    Case("a report's hint follows the report on one stream",
         one_stream=True,
         stdin=b"my_long_list.txt\nab\n",
         stdout=dialogue(b"my_long_list.txt", b"ab") + NOT_FOUND + cut_name_hint(b"my_long_list"),
         status=1),
    # A report ends without a line end: in one stream the hint after it starts a line.
    # Only POSIX can tell one pipe given for both streams; Windows tells disk files apart
    # by their numbers, which a pipe has not, and DOS's shell has no 2>&1.
    Case("the hint after a report stands on a line of its own on one stream",
         hosts={POSIX},
         one_stream=True,
         arguments=["--utf8"],
         before={"list.txt": b"\xef\xbbNo mark\r\n"},
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n\r\nProblem 1104: List line 1 is not UTF-8.\r\n"
         + incomplete_hint(b"AB0.GRP", 0),
         status=1,
         added={"AB0.GRP": b""}),
    Case("a runtime stop's line follows the counters on one stream",
         hosts={POSIX},
         one_stream=True,
         before={"list.txt": numbered_list(150)},
         file_size_limit=5000,
         stdin=b"list.txt\nab\n",
         stdout=dialogue(b"list.txt", b"ab") + b"Opening Group File Name: AB0.GRP\r\n"
         b"Reading for AB0\r\n" + counters(99) + b"\r\nWriting AB0\r\n" + counters(54)
         + b"Runtime error 101 at 0002:0001.\r\n" + incomplete_hint(b"AB0.GRP", 5000),
         status=101,
         added={"AB0.GRP": numbered_groups(99)[1]["AB0.GRP"][:5000]}),
]


# The cases of every host that DOS cannot make, by name, and why.
DOS_CANNOT = {
    "standard output full": "DOS has no device that is always full; a full disk stands for it",
    "help that cannot be written":
        "DOS has no device that is always full; a full disk stands for it",
    "standard output a pipe whose reader has gone": "DOS has no pipes",
    "help to a pipe whose reader has gone": "DOS has no pipes",
    "an endless list on standard input stops at the group limit":
        "DOS has no pipes: standard input is a file, made before the run",
    # A name of more than 8 characters before the dot is no DOS file's: DOS shows such a
    # file of the host's under a short name of its own.
    "a 13-character name is cut to 12": "DOS keeps 8.3 names: no list is named abcdefghijkl",
    "a cut list name that is there is read, and said so":
        "DOS keeps 8.3 names: no list is named my_long_list",
    "a cut list name that is a folder could not be read":
        "DOS keeps 8.3 names: no folder is named long_folder_",
}


def line_end() -> bytes:
    """How the program ends a line of its own on this run's host."""
    return b"\r\n" if HOST == DOS else b"\n"


def dos_text(text: bytes) -> bytes:
    """`text` with every line end CR LF, as the DOS programs end their own lines."""
    return re.sub(rb"(?<!\r)\n", b"\r\n", text)


def snapshot(folder: str, modes: Optional[Dict[str, int]] = None) -> Dict[str, object]:
    """Every file below `folder` with its bytes, every folder, and every link's target;
    each file's permission bits go to `modes`."""
    found: Dict[str, object] = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), folder)] = FOLDER
        for name in files:
            path = os.path.join(root, name)
            if os.path.islink(path):
                found[os.path.relpath(path, folder)] = ("link to", os.readlink(path))
                continue
            if stat.S_ISFIFO(os.stat(path).st_mode):
                found[os.path.relpath(path, folder)] = ("fifo",)
                continue
            if modes is not None:
                modes[os.path.relpath(path, folder)] = stat.S_IMODE(os.stat(path).st_mode)
            if not os.access(path, os.R_OK):
                os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def names_in(folder: str) -> set:
    """The names of everything below `folder`."""
    return {os.path.relpath(os.path.join(root, name), folder)
            for root, dirs, files in os.walk(folder) for name in dirs + files}


def needs_root(case: Case) -> bool:
    return case.tmpfs is not None


def nobody_can_run(path: str) -> bool:
    """Whether user nobody may run the file `path`, or enter it where it is a folder."""
    probe = subprocess.run(
        ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "test", "-x",
         path], stdin=subprocess.DEVNULL, capture_output=True)
    return probe.returncode == 0


NOBODY_FOLDER = ""


def folder_for_nobody(test: unittest.TestCase) -> str:
    """A folder that user nobody may enter, for the binary and the folders of the cases run
    as nobody, removed when the suite ends. The temporary folder may be one that only its
    owner may enter (a private one, as pam_tmpdir and mktemp -d make): then the first of the
    system's own temporary folders that nobody can reach serves."""
    global NOBODY_FOLDER
    if shutil.which("setpriv") is None:
        test.fail("setpriv not found: apt-get install util-linux")
    if not NOBODY_FOLDER:
        # The suite's folder is its owner's alone: the one it stands in comes next.
        here = tempfile.gettempdir()
        for parent in dict.fromkeys([here, os.path.dirname(here), "/tmp", "/var/tmp",
                                     "/dev/shm"]):
            if os.path.isdir(parent) and nobody_can_run(parent):
                NOBODY_FOLDER = tempfile.mkdtemp(prefix="asc2grp-nobody-", dir=parent)
                atexit.register(shutil.rmtree, NOBODY_FOLDER, True)
                os.chmod(NOBODY_FOLDER, 0o755)
                break
        else:
            test.fail("user nobody can enter none of the temporary folders "
                      f"{tempfile.gettempdir()}, /tmp, /var/tmp and /dev/shm")
    return NOBODY_FOLDER


def binary_for_nobody(test: unittest.TestCase) -> str:
    """The binary for a case that root runs as user nobody, so that file modes hold. The build
    folder may lie below one that only its owner may enter, a home folder say: nobody runs a
    copy, in a folder that nobody may enter."""
    copy = os.path.join(folder_for_nobody(test), os.path.basename(BINARY))
    if not os.path.exists(copy):
        shutil.copy(BINARY, copy)
        os.chmod(copy, 0o755)
    if not nobody_can_run(copy):
        test.fail(f"user nobody cannot run {copy}: is its file system mounted noexec?")
    return copy


def assert_same_bytes(test: unittest.TestCase, actual: bytes, expected: bytes, what: str) -> None:
    """Names the first byte that differs; a full diff of megabytes helps nobody."""
    if actual == expected:
        return
    at = next((i for i, (a, e) in enumerate(zip(actual, expected)) if a != e),
              min(len(actual), len(expected)))
    test.fail(f"{what}: {len(actual)} bytes where {len(expected)} were expected, first "
              f"difference at offset {at}: {actual[max(0, at - 40):at + 40]!r} instead of "
              f"{expected[max(0, at - 40):at + 40]!r}")


def assert_same_files(test: unittest.TestCase, actual: Dict[str, object],
                      expected: Dict[str, object]) -> None:
    test.assertEqual(sorted(actual), sorted(expected), "names of the files left in the folder")
    for name, content in expected.items():
        if isinstance(content, bytes) and isinstance(actual[name], bytes):
            assert_same_bytes(test, actual[name], content, name)
        else:
            test.assertEqual(actual[name], content, name)


def windows_name(name: str) -> str:
    """The name a Windows build gives a file whose name it was given in code page 437: the
    characters, which the file system here stores as UTF-8."""
    return os.fsencode(name).decode("cp437")


def only_posix_makes(case: Case) -> List[str]:
    """What of the case only a POSIX host makes: another user, a small or read-only mount,
    a file-size limit, a closed standard stream, standard output to a file of its own. A
    Windows program never meets them, and the page's runner has none of them."""
    needs = {"another user": case.as_nobody, "a mount": case.tmpfs is not None,
             "a file-size limit": case.file_size_limit is not None,
             "a closed standard stream": case.stdin_closed or case.stdout_closed
             or case.stderr_closed,
             "standard output to a file": case.stdout_to == REGULAR_FILE,
             "standard input from a FIFO": case.stdin_fifo is not None,
             "standard input from a socket": case.stdin_socket}
    return [what for what, needed in needs.items() if needed]


def check_hosts(case: Case) -> None:
    """Refuses a case whose hosts cannot make it, so that no case runs where it means
    nothing and passes."""
    needs = only_posix_makes(case)
    if needs and case.hosts != {POSIX}:
        raise ValueError(f"{case.name}: {', '.join(needs)}: a case of the POSIX host alone")
    if case.stdin_file and WEB in case.hosts:
        raise ValueError(f"{case.name}: the page's standard input is the answers alone")
    if not case.hosts <= EVERY_HOST or not case.hosts:
        raise ValueError(f"{case.name}: hosts {sorted(case.hosts)}")


def case_on_this_host(test: unittest.TestCase, case: Case) -> Case:
    """The case as this run's host meets it; skipped on a host it does not name."""
    if HOST not in case.hosts:
        test.skipTest("a case of " + " and ".join(sorted(case.hosts)))
    if HOST == WINDOWS:
        case = dataclasses.replace(case, **case.on_windows)
        return dataclasses.replace(
            case, added={windows_name(name): content for name, content in case.added.items()})
    if HOST == WEB:
        return dataclasses.replace(case, **case.on_web)
    if HOST == DOS:
        if case.name in DOS_CANNOT:
            test.skipTest(DOS_CANNOT[case.name])
        return dos_case(case)
    return case


def dos_case(case: Case) -> Case:
    """The case as the DOS build meets it: its own fields where DOS differs, and the lines
    of standard error ended as DOS ends them."""
    dos = dataclasses.replace(case, **case.on_dos)
    if "stderr" not in case.on_dos:
        stderr = dos.stderr
        dos = dataclasses.replace(dos, stderr=(lambda files: dos_text(stderr(files)))
                                  if callable(stderr) else dos_text(stderr))
    # On one stream the lines of standard error are among the console's, whose own line
    # ends are CR LF already.
    if case.one_stream and "stdout" not in case.on_dos:
        dos = dataclasses.replace(dos, stdout=dos_text(dos.stdout))
    return dos


def lay_out_folder(test: unittest.TestCase, case: Case, folder: str) -> bool:
    """Puts `case.before` into `folder`, on a small file system of its own where the case
    asks for one. Returns whether that was mounted."""
    mounted = False
    if case.tmpfs:
        mount = subprocess.run(["mount", "-t", "tmpfs", "-o", case.tmpfs, "tmpfs", folder],
                               capture_output=True)
        if mount.returncode != 0:
            test.fail("cannot mount a small file system: "
                      + mount.stderr.decode(errors="replace").strip())
        mounted = True
    if not (case.tmpfs and "ro" in case.tmpfs.split(",")):
        os.chmod(folder, 0o777)
    for name, content in case.before.items():
        path = os.path.join(folder, name)
        if content is FOLDER:
            os.mkdir(path)
        else:
            with open(path, "wb") as f:
                f.write(content)
    if case.prepare:
        case.prepare(folder)
    return mounted


@dataclasses.dataclass
class Outcome:
    status: int
    stdout: bytes
    stderr: bytes


def run_program(test: unittest.TestCase, case: Case, folder: str) -> Outcome:
    """Runs the binary in `folder` with the case's arguments, streams and limits."""
    command = [*RUN_WITH, BINARY, *case.arguments]
    if case.as_nobody and os.geteuid() == 0:
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                   binary_for_nobody(test), *case.arguments]

    def in_child() -> None:
        if case.stdin_closed:
            os.close(0)
        if case.stdout_closed:
            os.close(1)
        if case.stderr_closed:
            os.close(2)
        if case.file_size_limit:
            resource.setrlimit(resource.RLIMIT_FSIZE,
                               (case.file_size_limit, case.file_size_limit))
        os.umask(case.umask)

    stdout_file = None
    if case.stdout_to == READER_GONE:
        read_end, write_end = os.pipe()
        os.close(read_end)
        stdout_file = os.fdopen(write_end, "wb")
    elif case.stdout_to == REGULAR_FILE:
        stdout_file = tempfile.TemporaryFile()
    elif case.stdout_to:
        stdout_file = open(case.stdout_to, "wb")
    feeder = (subprocess.Popen(case.stdin_command, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE)
              if case.stdin_command else None)
    # A folder too can be standard input: os.open takes one for reading.
    stdin_file = (os.open(os.path.join(folder, case.stdin_file), os.O_RDONLY)
                  if case.stdin_file else None)
    if case.stdin_fifo:
        stdin_file = fifo_holding(os.path.join(folder, case.stdin_fifo), case.stdin)
    elif case.stdin_socket:
        stdin_file = socket_holding(case.stdin)
    try:
        result = launch(
            command, cwd=folder,
            input=None if feeder or stdin_file else case.stdin,
            stdin=feeder.stdout if feeder else stdin_file,
            stdout=stdout_file or subprocess.PIPE,
            stderr=subprocess.STDOUT if case.one_stream else subprocess.PIPE,
            preexec_fn=in_child, timeout=300)
        stdout = result.stdout or b""
        if case.stdout_to == REGULAR_FILE:
            stdout_file.seek(0)
            stdout = stdout_file.read()
    finally:
        if stdout_file:
            stdout_file.close()
        if stdin_file is not None:
            os.close(stdin_file)
        if feeder:
            feeder.stdout.close()
            feeder.kill()
            feeder.wait()
    return Outcome(result.returncode, stdout, result.stderr or b"")


def fifo_holding(path: str, content: bytes) -> int:
    """The read end of `path`, made a FIFO, which holds `content` (less than a pipe holds)
    and has no writer any more."""
    os.mkfifo(path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    writer = os.open(path, os.O_WRONLY)
    os.write(writer, content)
    os.close(writer)
    os.set_blocking(reader, True)
    return reader


def socket_holding(content: bytes) -> int:
    """One end of a pair of sockets whose other end has sent `content` (less than a
    socket holds) and will send nothing more."""
    ours, theirs = socket.socketpair()
    theirs.sendall(content)
    theirs.shutdown(socket.SHUT_WR)
    theirs.close()
    return ours.detach()


def compare_outcome(test: unittest.TestCase, case: Case, outcome: Outcome, folder: str,
                    present: set) -> None:
    """Compares what the run wrote and left with what the case spells out. `present`
    names what stood in the folder before the run."""
    expected_files = dict(case.before)
    for name, content in case.added.items():
        if content is None:
            expected_files.pop(name, None)
        else:
            expected_files[name] = content
    modes: Dict[str, int] = {}
    left = snapshot(folder, modes)
    expected_stderr = case.stderr(left) if callable(case.stderr) else case.stderr
    assert_same_bytes(test, outcome.stderr, expected_stderr, "standard error")
    test.assertEqual(outcome.status, case.status, "exit status")
    if case.verify:
        case.verify(test, outcome.stdout, left)
    else:
        assert_same_bytes(test, outcome.stdout, case.stdout, "standard output")
        assert_same_files(test, left, expected_files)
    # A file the run made has the mode any program's new file has: 0666 less the umask.
    # Windows files have no such mode.
    expected_mode = 0o666 & ~case.umask
    wrong = sorted(f"{name}: {mode:o}" for name, mode in modes.items()
                   if name not in present and isinstance(left[name], bytes)
                   and mode != expected_mode)
    test.assertFalse(wrong and not RUN_WITH, f"files made with another mode than {expected_mode:o}: "
                     + ", ".join(wrong[:5]))


# What each case of the table left on DOS: its folder, what stood in it before, and the
# run's streams and status, all from one launch of DOSBox before the tests compare them.
DOS_RUNS: Dict[str, tuple] = {}


def copy_floppy(image: str, folder: str) -> None:
    """Every file of the floppy `image` into the host folder `folder`."""
    if not dosbox.mtools("mdir", "-b", "-i", image, "::").strip():
        return  # an empty disk has nothing to copy
    dosbox.mtools("mcopy", "-n", "-s", "-i", image, "::*", folder)


def run_table_on_dos(cases: List[Case]) -> None:
    """Runs every case DOS makes in one launch of DOSBox: each in a folder of its own below
    K, its streams in R, the program at the root of drive C."""
    top = tempfile.mkdtemp(prefix="asc2grp-e2e-dos-")
    atexit.register(shutil.rmtree, top, True)
    os.mkdir(os.path.join(top, "K"))
    os.mkdir(os.path.join(top, "R"))
    shutil.copy(BINARY, os.path.join(top, "ASC2GRP.EXE"))
    runs, prepared, floppies = [], [], {}
    for index, case in enumerate(cases):
        if DOS not in case.hosts or case.name in DOS_CANNOT or needs_root(case):
            continue
        case = dos_case(case)
        folder = os.path.join(top, "K", str(index))
        os.mkdir(folder)
        lay_out_folder(None, case, folder)
        present = names_in(folder)
        dos_folder = f"C:\\K\\{index}"
        if case.dos_disk:
            # The one floppy drive, A:, whose files come back to the case's folder after.
            image = os.path.join(top, f"{index}.IMG")
            dosbox.make_floppy(image, case.dos_disk)
            floppies["a"] = image
            dos_folder = "A:\\"
        results = os.path.join(top, "R", str(index))
        with open(results + ".IN", "wb") as f:
            f.write(case.stdin)
        dos_results = f"C:\\R\\{index}"
        runs.append(dosbox.Run(folder=dos_folder, program="C:\\ASC2GRP.EXE",
                               stdin=case.stdin_file or dos_results + ".IN",
                               stdout=dos_results + ".OUT",
                               stderr="" if case.one_stream else dos_results + ".ERR",
                               status=dos_results + ".RC",
                               tail=dosbox.command_tail([os.fsencode(a) for a in case.arguments])))
        prepared.append((case.name, folder, present, results, case.one_stream))
    dosbox.run_batch(DOS_RUNNER, {"c": top}, top, "c", runs, floppy_mounts=floppies)
    for image in floppies.values():
        copy_floppy(image, os.path.join(top, "K", os.path.basename(image)[:-4]))
    for name, folder, present, results, one_stream in prepared:
        outcome = dosbox.read_outcome(results + ".OUT", "" if one_stream else results + ".ERR",
                                      results + ".RC")
        DOS_RUNS[name] = (folder, present, Outcome(outcome.status, outcome.stdout, outcome.stderr))


def run_case(test: unittest.TestCase, case: Case) -> None:
    case = case_on_this_host(test, case)
    if HOST == DOS:
        folder, present, outcome = DOS_RUNS[case.name]
        compare_outcome(test, case, outcome, folder, present)
        return
    as_nobody = case.as_nobody and os.geteuid() == 0
    folder = tempfile.mkdtemp(prefix="asc2grp-e2e-",
                              dir=folder_for_nobody(test) if as_nobody else None)
    mounted = False
    try:
        mounted = lay_out_folder(test, case, folder)
        present = names_in(folder)
        compare_outcome(test, case, run_program(test, case, folder), folder, present)
    finally:
        if mounted:
            subprocess.run(["umount", folder], check=False)
        shutil.rmtree(folder, ignore_errors=True)


class EndToEnd(unittest.TestCase):
    """The case table; add_cases gives it a test for each case."""
    maxDiff = 4000


class Dialogue(unittest.TestCase):
    """Runs that no case of the table can describe. None of them needs root."""

    def test_help_is_h_as_well(self) -> None:
        """-h is --help, after --utf8 too, and so is /? on Windows and DOS, as their own
        commands have it."""
        asked = [["--help"], ["-h"], ["--utf8", "-h"], ["--utf8", "--help"]]
        if HOST in (WINDOWS, DOS):
            asked += [["/?"], ["--utf8", "/?"]]
        shown = []
        for arguments in asked:
            result = launch([*RUN_WITH, BINARY, *arguments], stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
            self.assertEqual((result.returncode, result.stderr), (0, b""), arguments)
            self.assertTrue(result.stdout.startswith(b"Usage: asc2grp [--utf8]" + line_end()),
                            arguments)
            # A person who typed a list must learn there how to end it.
            self.assertIn(b"ends with Ctrl-Z, then Enter", b" ".join(result.stdout.split()))
            shown.append(result.stdout)
        for arguments, text in zip(asked[1:], shown[1:]):
            self.assertEqual(text, shown[0], f"{' '.join(arguments)} prints what --help prints")

    def test_the_version(self) -> None:
        result = launch([*RUN_WITH, BINARY, "--version"], stdin=subprocess.DEVNULL,
                        capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, b"asc2grp " + built_version(BINARY) + line_end(), b""))

    def test_a_reader_that_goes_away_in_the_middle_is_a_runtime_stop(self) -> None:
        """The reader of standard output leaves after the two prompts, while the program
        waits for the list on standard input. The list then comes: the console's next write
        fails, which stops the run with 160 on standard error; the groups closed before it
        are whole, the one being made holds a prefix of its bytes."""
        if HOST == DOS:
            self.skipTest("DOS has no pipes")
        folder = tempfile.mkdtemp(prefix="asc2grp-e2e-")
        try:
            process = subprocess.Popen([*RUN_WITH, BINARY], cwd=folder, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            process.stdin.write(b"\nab\n")
            process.stdin.flush()
            prompts = PROMPT_NAME + b"\r\n" + PROMPT_ID
            shown = b""
            while len(shown) < len(prompts):
                piece = process.stdout.read(len(prompts) - len(shown))
                if not piece:
                    break
                shown += piece
            process.stdout.close()
            self.assertEqual(shown, prompts)
            try:
                process.stdin.write(numbered_list(5000))
                process.stdin.close()
            except BrokenPipeError:
                pass  # the program stopped before it had read the whole list
            stderr = process.stderr.read()
            status = process.wait(timeout=300)
            left = snapshot(folder)
            # The console fails wherever its buffer fills: a group file not closed then is
            # named with what it holds, whole or not; one shorter than whole is never closed.
            stop_line = b"Runtime error 160 at 0004:0001.\r\n"
            named = stop_then_incomplete_last(stop_line)(left)
            last = last_group_file(left)
            if len(left[last]) == len(numbered_groups(5000)[1][last]) and stderr == stop_line:
                named = stop_line
            assert_same_bytes(self, stderr, named, "standard error")
            self.assertEqual(status, 160, "exit status")
            # What the program wrote after the prompts went to a reader that had gone.
            verify_groups_are_whole_or_a_prefix(5000, None)(self, b"", left)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def asleep_reading(pid: int, pipe: str) -> bool:
    """True when the process `pid` waits in a read of `pipe`, as /proc names it: the
    system call it sleeps in is read (0), and the descriptor it reads leads to that pipe."""
    try:
        with open(f"/proc/{pid}/syscall") as syscall:
            fields = syscall.read().split()
        return (len(fields) > 1 and fields[0] == "0"
                and os.readlink(f"/proc/{pid}/fd/{int(fields[1], 16)}") == pipe)
    except (OSError, ValueError):
        return False  # running, or gone


def pipe_holds(write_end) -> int:
    """How many bytes the pipe whose write end is `write_end` holds, not read yet."""
    held = fcntl.ioctl(write_end.fileno(), termios.FIONREAD, struct.pack("i", 0))
    return struct.unpack("i", held)[0]


def with_default_ending_signals() -> None:
    """In the program's process: a hang-up, Ctrl-C and a request to end do what they do
    by default, whatever the test's own starter ignores (a shell's background job ignores
    Ctrl-C)."""
    for signal_number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
        signal.signal(signal_number, signal.SIG_DFL)


def as_nohup_starts_it() -> None:
    """In the program's process: a hang-up ignored, as nohup starts a program."""
    with_default_ending_signals()
    signal.signal(signal.SIGHUP, signal.SIG_IGN)


class EndedBySignal(unittest.TestCase):
    """A run whose console goes to a file, ended by a signal while it waits for more of
    the list on a pipe the test holds open: group 0 is made, group 1's file is created and
    its 51 lines read, the counter at 50 while the program waits to learn whether the list
    goes on. The transcript up to there is in the file, the hint names the group file left
    incomplete, and the signal ends the process. A hang-up ignored from the start stays
    ignored."""

    def start_and_wait_for_line_151(self, folder: str, stdout, stderr, preexec_fn):
        """Starts the program on a pipe that holds the answers and 150 lines and returns it
        once it waits for line 151: every byte given has been read, the second group file
        is made (so the read that took them all is over), and it sleeps in a read of the
        pipe."""
        process = subprocess.Popen([*RUN_WITH, BINARY], cwd=folder, stdin=subprocess.PIPE,
                                   stdout=stdout, stderr=stderr, preexec_fn=preexec_fn)
        process.stdin.write(b"\nab\n" + numbered_list(150))
        process.stdin.flush()
        pipe = os.readlink(f"/proc/self/fd/{process.stdin.fileno()}")
        second_group_file = os.path.join(folder, "AB1.GRP")
        while not (pipe_holds(process.stdin) == 0 and os.path.exists(second_group_file)
                   and asleep_reading(process.pid, pipe)):
            if process.poll() is not None:
                break
            os.sched_yield()
        return process

    def test_a_hang_up_ignored_as_nohup_changes_nothing(self) -> None:
        """Started with a hang-up ignored, the program keeps ignoring it: the hang-up while
        it waits changes nothing, and the list, ended then, is converted whole."""
        if HOST != POSIX:
            self.skipTest("nohup is the POSIX host's")
        folder = tempfile.mkdtemp(prefix="asc2grp-e2e-")
        try:
            process = self.start_and_wait_for_line_151(folder, subprocess.PIPE, subprocess.PIPE,
                                                       as_nohup_starts_it)
            process.send_signal(signal.SIGHUP)
            stdout, stderr = process.communicate(timeout=300)
            shown, files = numbered_groups(150)
            assert_same_bytes(self, stdout, dialogue(b"", b"ab") + shown + SUCCESS,
                              "standard output")
            assert_same_bytes(self, stderr, b"", "standard error")
            self.assertEqual(process.returncode, 0, "exit status")
            assert_same_files(self, snapshot(folder), files)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def run_until_signal(self, signal_number: int) -> None:
        if HOST == WINDOWS and signal_number != signal.SIGINT:
            self.skipTest("wine makes Ctrl-C alone a Windows event; it ends a process on "
                          "the others itself")
        if HOST not in (POSIX, WINDOWS):
            self.skipTest("the page and DOS have no signals to send")
        folder = tempfile.mkdtemp(prefix="asc2grp-e2e-")
        with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
            process = self.start_and_wait_for_line_151(folder, stdout, stderr,
                                                       with_default_ending_signals)
            try:
                process.send_signal(signal_number)
                status = process.wait(timeout=300)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                process.stdin.close()
            left = snapshot(folder)
            shutil.rmtree(folder, ignore_errors=True)
            stdout.seek(0)
            stderr.seek(0)
            files = numbered_groups(150)[1]
            assert_same_bytes(
                self, stdout.read(),
                dialogue(b"", b"ab") + group_lines(b"AB0", 99)
                + b"Opening Group File Name: AB1.GRP\r\nReading for AB1\r\n" + counters(50),
                "standard output")
            assert_same_bytes(self, stderr.read(), incomplete_hint(b"AB1.GRP", 0),
                              "standard error")
            # Wine ends a process on Ctrl-C with status 0, as it ends grpview.exe, which
            # handles no Ctrl-C.
            self.assertEqual(status, 0 if HOST == WINDOWS else -signal_number,
                             "ended by the signal")
            assert_same_files(self, left, {"AB0.GRP": files["AB0.GRP"], "AB1.GRP": b""})


def add_cases(as_root: bool) -> None:
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        setattr(EndedBySignal, f"test_{signal.Signals(signal_number).name}",
                lambda self, n=signal_number: self.run_until_signal(n))
    for case in CASES:
        check_hosts(case)
        if needs_root(case) != as_root:
            continue
        name = "test_" + "".join(c if c.isalnum() else "_" for c in case.name)
        setattr(EndToEnd, name, lambda self, case=case: run_case(self, case))


def why_root_may_not_mount() -> str:
    """Empty where root may mount a small file system here, else the reason it may not: a
    container, say, that withholds the right."""
    folder = tempfile.mkdtemp(prefix="asc2grp-e2e-mount-")
    try:
        mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder],
                               capture_output=True)
        if mount.returncode != 0:
            return ("root may not mount a small file system here: "
                    + mount.stderr.decode(errors="replace").strip())
        subprocess.run(["umount", folder], check=True)
        return ""
    finally:
        os.rmdir(folder)


# The suite's own folder in the temporary folder, which holds every case's folder: removed
# at the end, and on a signal to end, however far the case in hand had come.
SUITE_FOLDER = ""


def end_on_signal(signal_number: int, frame) -> None:
    """Ends the suite on a signal to end, removing its folder and the folder for user
    nobody, which may stand outside it."""
    for folder in (SUITE_FOLDER, NOBODY_FOLDER):
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
    os._exit(128 + signal_number)


if __name__ == "__main__":
    SUITE_FOLDER = tempfile.mkdtemp(prefix="asc2grp-e2e-run-")
    atexit.register(shutil.rmtree, SUITE_FOLDER, True)
    tempfile.tempdir = SUITE_FOLDER
    for stop in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(stop, end_on_signal)
    as_root = "--as-root" in sys.argv[1:2]
    if as_root:
        sys.argv.pop(1)
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if sys.argv[1] in ("--run-with", "--web-runner"):
        HOST = WINDOWS if sys.argv[1] == "--run-with" else WEB
        RUN_WITH = [os.path.abspath(sys.argv.pop(2))]
        sys.argv.pop(1)
    elif sys.argv[1] == "--dos-runner":
        HOST = DOS
        DOS_RUNNER = os.path.abspath(sys.argv.pop(2))
        sys.argv.pop(1)
        # A run outside the table goes through scripts/dos-run, one launch of DOSBox each.
        RUN_WITH = [sys.executable, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "..", "scripts", "dos-run")]
    BINARY = os.path.abspath(sys.argv.pop(1))
    if HOST == WINDOWS:
        launch = wine_launch.run
    if as_root:
        if os.geteuid() != 0:
            print("skipped: these cases mount a small file system, which needs root")
            sys.exit(SKIPPED)
        if shutil.which("mount") is None:
            sys.exit("mount not found: apt-get install mount")
        reason = why_root_may_not_mount()
        if reason:
            print(f"skipped: {reason}")
            sys.exit(SKIPPED)
    add_cases(as_root)
    if HOST == DOS and not as_root:
        try:
            run_table_on_dos(CASES)
        except dosbox.DosboxMissing as missing:
            sys.exit(str(missing))
    # The cases that need root are all in the table: the rest ran in the ordinary run.
    unittest.main(verbosity=2, defaultTest="EndToEnd" if as_root else None)
