#!/usr/bin/env python3
"""How deep the DOS programs' stack goes in their deepest runs, against the room their
data segment leaves it: at least 8 KiB must stay untouched.

Usage: dos_stack_test.py BUILD-FOLDER
The stack-measuring builds STKASC.EXE and STKVIEW.EXE, the programs with an end that
reads back the paint the startup code laid on the stack, say on standard error how many
bytes the stack took at its deepest and how many it had. Every run below goes in one
launch of DOSBox through the runner.
"""

import os
import re
import shutil
import sys
import tempfile
import unittest

import dosbox
from end_to_end_test import numbered_list

BUILD = ""
SPARE = 8 * 1024

# The deepest runs: the most group files a run makes, each name taken by an earlier run's
# file so that every one made before is looked up by its canonical name; the list that is
# a group file; a UTF-8 list and a UTF-16 one; the viewer's pattern, JSON, table and list.
RUNS = [
    ("the list is a group file", "STKASC.EXE", b"AB1.GRP\nab\n", [], 1),
    ("1000 group files over an earlier run's", "STKASC.EXE", b"list.txt\nab\n", [], 0),
    ("a UTF-8 list", "STKASC.EXE", b"one.txt\nab\n", [b"--utf8"], 0),
    ("a UTF-16 list", "STKASC.EXE", b"two.txt\nab\n", [], 0),
    ("every group file as JSON", "STKVIEW.EXE", b"", [b"--json", b"AB*.GRP"], 0),
    ("a table", "STKVIEW.EXE", b"", [b"AB0.GRP", b"AB999.GRP"], 0),
    ("a list", "STKVIEW.EXE", b"", [b"--list", b"AB1.GRP"], 0),
]


class Stack(unittest.TestCase):
    def test_the_deepest_runs_leave_8_kib_of_the_stack_untouched(self) -> None:
        top = tempfile.mkdtemp(prefix="asc2grp-dos-stack-")
        try:
            folder = os.path.join(top, "RUNS")
            os.mkdir(folder)
            with open(os.path.join(folder, "list.txt"), "wb") as f:
                f.write(numbered_list(99000))
            with open(os.path.join(folder, "one.txt"), "wb") as f:
                f.write("M\u00fcller, J\u00f6rg     Stra\u00dfe 4\r\n".encode() * 150)
            with open(os.path.join(folder, "two.txt"), "wb") as f:
                f.write(("\ufeff" + "M\u00fcller, J\u00f6rg     Stra\u00dfe 4\r\n" * 150)
                        .encode("utf-16-le"))
            for number in range(1000):
                with open(os.path.join(folder, f"AB{number}.GRP"), "wb") as f:
                    f.write(numbered_list(150) if number == 1 else b"an earlier run's")
            for program in ("STKASC.EXE", "STKVIEW.EXE"):
                shutil.copy(os.path.join(BUILD, program), os.path.join(top, program))
            runs = []
            for index, (_, program, stdin, arguments, _) in enumerate(RUNS):
                with open(os.path.join(top, f"{index}.IN"), "wb") as f:
                    f.write(stdin)
                runs.append(dosbox.Run(folder="C:\\RUNS", program=f"C:\\{program}",
                                       stdin=f"C:\\{index}.IN", stdout=f"C:\\{index}.OUT",
                                       stderr=f"C:\\{index}.ERR", status=f"C:\\{index}.RC",
                                       tail=dosbox.command_tail(arguments)))
            dosbox.run_batch(os.path.join(BUILD, "DOSRUN.EXE"), {"c": top}, top, "c", runs)
            for index, (what, _, _, _, status) in enumerate(RUNS):
                outcome = dosbox.read_outcome(*(os.path.join(top, f"{index}.{kind}")
                                                for kind in ("OUT", "ERR", "RC")))
                self.assertEqual(outcome.status, status, what)
                said = re.search(rb"stack (\d+) (\d+)\r\n$", outcome.stderr)
                self.assertIsNotNone(said, f"{what}: {outcome.stderr[-200:]!r}")
                deepest, room = int(said.group(1)), int(said.group(2))
                print(f"{what}: {deepest} bytes of the stack's {room}", file=sys.stderr)
                self.assertGreater(deepest, 0, what)
                self.assertLessEqual(deepest + SPARE, room,
                                     f"{what}: the stack went {deepest} bytes deep of {room}")
        except dosbox.DosboxMissing as missing:
            self.fail(str(missing))
        finally:
            shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
