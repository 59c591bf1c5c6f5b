#!/usr/bin/env python3
"""The DOS programs at the DOS console, in DOSBox: the keys a person types wait in the
BIOS's keyboard buffer before the program starts, and what the screen shows after it is
read back from the text screen's memory (B800h), 25 lines of 80 characters.

Usage: dos_console_test.py BUILD-FOLDER
Every run goes in one launch of DOSBox through the runner, DOSRUN.EXE, with the console
as the program's standard streams: DOS's console echoes what is typed, so the answers
stand on the screen once, and the counters overwrite each other in place.
"""

import os
import shutil
import sys
import tempfile
import unittest
from typing import Dict, List

import dosbox
from suite_support import entry

BUILD = ""

# The scan codes of the keys that are more than their character.
SCAN_CODES = {b"\r": 0x1C, b"\x1a": 0x2C}


def keys(typed: bytes) -> bytes:
    """The keys that type `typed`, each its character and its scan code; CR is Enter."""
    return b"".join(bytes([c, SCAN_CODES.get(bytes([c]), 0)]) for c in typed)


def on_screen(lines: List[bytes]) -> List[bytes]:
    """`lines` as the screen shows them: a line wider than 80 characters goes on in the
    line below."""
    return [line[at:at + 80].rstrip(b" ") for line in lines
            for at in range(0, max(len(line), 1), 80)]


LINES = [b"Anders, Birgit      Harbour Road 12", b"Br\x81ck, J\x94rg         Stra\xe1e 4"]

# Each run: its name, the program, its arguments, and the keys typed.
RUNS = [
    ("a list named", "ASC2GRP.EXE", b"", keys(b"list.txt\rab\r")),
    ("a typed list", "ASC2GRP.EXE", b"", keys(b"\rcd\r" + b"\r".join(LINES) + b"\r\x1a\r")),
    ("the typed list's group file", "GRPVIEW.EXE", b" CD0.GRP", b""),
]

# What each run left: its screen's lines, trailing blanks dropped and the empty lines at
# the bottom left out, its exit status, and the folder's files.
SCREENS: Dict[str, List[bytes]] = {}
STATUSES: Dict[str, int] = {}
FILES: Dict[str, bytes] = {}


def setUpModule() -> None:
    top = tempfile.mkdtemp(prefix="asc2grp-dos-console-")
    try:
        folder = os.path.join(top, "RUNS")
        os.mkdir(folder)
        with open(os.path.join(folder, "list.txt"), "wb") as f:
            f.write(b"".join(b"Name %03d            Street %d\r\n" % (i, i) for i in range(150)))
        for program in ("ASC2GRP.EXE", "GRPVIEW.EXE"):
            shutil.copy(os.path.join(BUILD, program), os.path.join(top, program))
        runs = []
        for index, (_, program, tail, typed) in enumerate(RUNS):
            with open(os.path.join(top, f"{index}.KEY"), "wb") as f:
                f.write(typed)
            runs.append(dosbox.Run(folder="C:\\RUNS", program=f"C:\\{program}", stdin="",
                                   stdout="", stderr="", status=f"C:\\{index}.RC", tail=tail,
                                   keys=f"C:\\{index}.KEY" if typed else "",
                                   screen=f"C:\\{index}.SCR"))
        # A program that waits for a key never typed would wait for ever: the launch,
        # which takes a second or two, is ended after two minutes.
        dosbox.run_batch(os.path.join(BUILD, "DOSRUN.EXE"), {"c": top}, top, "c", runs,
                         timeout=120)
        for index, (name, _, _, _) in enumerate(RUNS):
            with open(os.path.join(top, f"{index}.SCR"), "rb") as f:
                screen = f.read()
            lines = [screen[row * 80:(row + 1) * 80].rstrip(b" ") for row in range(25)]
            while lines and not lines[-1]:
                lines.pop()
            SCREENS[name] = lines
            with open(os.path.join(top, f"{index}.RC"), "rb") as f:
                STATUSES[name] = int(f.read().split()[0])
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                FILES[name] = f.read()
    except dosbox.DosboxMissing as missing:
        sys.exit(str(missing))
    finally:
        shutil.rmtree(top, ignore_errors=True)


class Console(unittest.TestCase):
    maxDiff = None

    def test_a_list_named_in_the_dialogue(self) -> None:
        """The answers stand once, as typed; each counter stands where the one before it
        stood, so the last of each group is left."""
        self.assertEqual(STATUSES["a list named"], 0)
        self.assertEqual(SCREENS["a list named"], [
            b"ASCII input file name: list.txt",
            b"Group ID [up to 5 letters]: ab",
            b"Opening Group File Name: AB0.GRP",
            b"Reading for AB0",
            b"99",
            b"Writing AB0",
            b"99",
            b"",
            b"Opening Group File Name: AB1.GRP",
            b"Reading for AB1",
            b"51",
            b"Writing AB1",
            b"51",
            b"",
            b"",
            b" The Conversion program has ended succesfully."])
        self.assertEqual(sorted(FILES), ["AB0.GRP", "AB1.GRP", "CD0.GRP", "list.txt"])
        self.assertEqual((len(FILES["AB0.GRP"]), len(FILES["AB1.GRP"])), (2 + 99 * 91, 2 + 51 * 91))

    def test_a_list_typed_at_the_console_ends_with_ctrl_z_then_enter(self) -> None:
        """An empty first answer, then the list typed: each line stays on the screen as DOS
        echoed it. The counter of a line is shown once the program has seen whether
        another follows, so it stands on the line of the next one typed: DOSBox echoes
        Ctrl-Z as its character, over the counter's blank."""
        self.assertEqual(STATUSES["a typed list"], 0)
        self.assertEqual(SCREENS["a typed list"], [
            b"ASCII input file name:",
            b"Group ID [up to 5 letters]: cd",
            LINES[0],
            b"Opening Group File Name: CD0.GRP",
            b"Reading for CD0",
            LINES[1],
            b"\x1a1",
            b" 2",
            b"Writing CD0",
            b" 2",
            b"",
            b"",
            b" The Conversion program has ended succesfully."])
        self.assertEqual(FILES["CD0.GRP"], b"\x02\x00" + entry(b"Anders, Birgit",
                                                             b"Harbour Road 12")
                         + entry(b"Br\x81ck, J\x94rg", b"Stra\xe1e 4"))

    def test_the_table_shows_code_page_437_letters_as_the_console_does(self) -> None:
        self.assertEqual(STATUSES["the typed list's group file"], 0)
        self.assertEqual(SCREENS["the typed list's group file"], on_screen([
            b"CD0.GRP: 2 entries",
            b" #  column 1             | column 2                    | column 3"
            b"                    | column 4",
            b" 1  Anders, Birgit       | " + b" " * 27 + b" | Harbour Road 12" + b" " * 12
            + b" |",
            b" 2  Br\x81ck, J\x94rg          | " + b" " * 27 + b" | Stra\xe1e 4" + b" " * 19
            + b" |"]))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
