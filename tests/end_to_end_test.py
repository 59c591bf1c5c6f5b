#!/usr/bin/env python3
"""End-to-end cases: the real asc2grp binary in a fresh temporary folder.

Each case gives the typed answers (standard input), the folder's contents before the
run, and spells out the bytes expected on standard output and standard error, the exit
status, and every file left in the folder afterwards.

Usage: end_to_end_test.py PATH-TO-asc2grp [unittest options]
"""

import dataclasses
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
from typing import Callable, Dict, Optional

BINARY = ""
FOLDER = object()  # marks a folder in a folder's contents
NOBODY = 65534

PROMPT_NAME = b"ASCII input file name: "
PROMPT_ID = b"Group ID [up to 5 letters]: "
SUCCESS = b"\r\n The Conversion program has ended succesfully. \r\n"


def dialogue(name: bytes, group_id: bytes) -> bytes:
    """The two prompts with their echoed answers, as a piped run shows them."""
    return PROMPT_NAME + name + b"\r\n" + PROMPT_ID + group_id + b"\r\n"


@dataclasses.dataclass
class Case:
    name: str
    stdin: bytes
    stdout: bytes
    status: int
    stderr: bytes = b""
    before: Dict[str, object] = dataclasses.field(default_factory=dict)
    # Files the run adds to `before`; None where a file of `before` must be gone.
    added: Dict[str, object] = dataclasses.field(default_factory=dict)
    as_nobody: bool = False  # run as an unprivileged user, so file modes hold
    stdin_closed: bool = False
    stdout_to: Optional[str] = None  # a device to take standard output instead of a pipe
    prepare: Optional[Callable[[str], None]] = None


def unreadable(path: str) -> Callable[[str], None]:
    return lambda folder: os.chmod(os.path.join(folder, path), 0)


CASES = [
    Case("missing list",
         stdin=b"missing.txt\nab\n",
         stdout=dialogue(b"missing.txt", b"ab") + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1),
    Case("missing folder in the name",
         stdin=b"nodir/x.txt\nab\n",
         stdout=dialogue(b"nodir/x.txt", b"ab") + b"\r\nDos Error  2, while Opening Ascii File.\r\n",
         status=1),
    Case("a file used as a folder",
         before={"list.txt": b""},
         stdin=b"list.txt/x\nab\n",
         stdout=dialogue(b"list.txt/x", b"ab") + b"\r\nDos Error  3, while Opening Ascii File.\r\n",
         status=1),
    Case("a folder as the list",
         before={"sub": FOLDER},
         stdin=b"sub\nab\n",
         stdout=dialogue(b"sub", b"ab") + b"\r\nDos Error  5, while Opening Ascii File.\r\n",
         status=1),
    Case("an unreadable list",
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
         status=0),
    Case("answers ending in CR LF",
         before={"list.txt": b""},
         stdin=b"list.txt\r\nab\r\n",
         stdout=dialogue(b"list.txt", b"ab") + SUCCESS,
         status=0),
    Case("standard input empty",
         stdin=b"",
         stdout=dialogue(b"", b"") + SUCCESS,
         status=0),
    Case("standard input closed",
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
    Case("a Group ID with a NUL",
         before={"list.txt": b""},
         stdin=b"list.txt\na\x00b\n",
         stdout=dialogue(b"list.txt", b"a\x00b")
         + b"\r\nProblem 1101: Group ID contains a path character.",
         status=1),
]


def snapshot(folder: str) -> Dict[str, object]:
    """Every file below `folder` with its bytes, and every folder."""
    found: Dict[str, object] = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), folder)] = FOLDER
        for name in files:
            path = os.path.join(root, name)
            os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def nobody_can_run_binary() -> bool:
    probe = subprocess.run(
        ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "test", "-x",
         BINARY], stdin=subprocess.DEVNULL, capture_output=True)
    return probe.returncode == 0


def run_case(test: unittest.TestCase, case: Case) -> None:
    command = [BINARY]
    if case.as_nobody and os.geteuid() == 0:
        if shutil.which("setpriv") is None or not nobody_can_run_binary():
            test.skipTest("cannot run the binary as an unprivileged user here")
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
    folder = tempfile.mkdtemp(prefix="asc2grp-e2e-")
    try:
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
        stdout_file = open(case.stdout_to, "wb") if case.stdout_to else None
        try:
            result = subprocess.run(
                command, cwd=folder, input=case.stdin,
                stdout=stdout_file or subprocess.PIPE, stderr=subprocess.PIPE,
                preexec_fn=(lambda: os.close(0)) if case.stdin_closed else None,
                timeout=120)
        finally:
            if stdout_file:
                stdout_file.close()
        expected_files = dict(case.before)
        for name, content in case.added.items():
            if content is None:
                expected_files.pop(name, None)
            else:
                expected_files[name] = content
        test.assertEqual(result.stdout or b"", case.stdout, "standard output")
        test.assertEqual(result.stderr, case.stderr, "standard error")
        test.assertEqual(result.returncode, case.status, "exit status")
        test.assertEqual(snapshot(folder), expected_files, "files left in the folder")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class EndToEnd(unittest.TestCase):
    maxDiff = 4000


def add_cases() -> None:
    for case in CASES:
        name = "test_" + "".join(c if c.isalnum() else "_" for c in case.name)
        setattr(EndToEnd, name, lambda self, case=case: run_case(self, case))


add_cases()

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
