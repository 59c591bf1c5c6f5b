#!/usr/bin/env python3
"""The DOS package: cpack makes asc2grp-VERSION-dos.zip, which holds the two programs and
three texts under 8.3 names, each text DOS text; the programs unpacked from it convert
the sample list and show its group file in DOSBox.

Usage: dos_package_test.py BUILD-FOLDER SOURCE-FOLDER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

import dosbox
from suite_support import built_version

BUILD = ""
SOURCE = ""

PROGRAMS = ["ASC2GRP.EXE", "GRPVIEW.EXE"]
TEXTS = ["README.TXT", "ASC2GRP.TXT", "GRPVIEW.TXT"]
# A name DOS keeps as it is: up to 8 characters, a dot and up to 3, in capitals.
EIGHT_DOT_THREE = re.compile(r"[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?")
# DOS text: lines each ended by CR LF, of characters of code page 437 (a tab among them),
# none of the control characters a screen or a printer acts on.
DOS_TEXT = re.compile(rb"(?:[\t\x20-\x7e\x80-\xff]*\r\n)+")


class Package(unittest.TestCase):
    def setUp(self) -> None:
        self.work = tempfile.mkdtemp(prefix="asc2grp-dos-package-")

    def tearDown(self) -> None:
        shutil.rmtree(self.work, ignore_errors=True)

    def test_the_zip_holds_the_programs_and_dos_texts_under_8_3_names(self) -> None:
        made = subprocess.run(["cpack", "-G", "ZIP", "-B", self.work], cwd=BUILD,
                              capture_output=True)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        name = f"asc2grp-{built_version(os.path.join(BUILD, 'ASC2GRP.EXE')).decode()}-dos.zip"
        with zipfile.ZipFile(os.path.join(self.work, name)) as package:
            names = package.namelist()
            self.assertEqual(sorted(names), sorted(PROGRAMS + TEXTS))
            for entry in names:
                self.assertRegex(entry, EIGHT_DOT_THREE)
            unpacked = os.path.join(self.work, "unpacked")
            package.extractall(unpacked)
        for program in PROGRAMS:
            with open(os.path.join(unpacked, program), "rb") as packed, \
                    open(os.path.join(BUILD, program), "rb") as built:
                self.assertEqual(packed.read(), built.read(), program)
        for text in TEXTS:
            with open(os.path.join(unpacked, text), "rb") as f:
                content = f.read()
            self.assertGreater(len(content), 1000, text)
            wrong = re.search(rb"[^\t\r\n\x20-\x7e\x80-\xff]|\r(?!\n)|(?<!\r)\n", content)
            self.assertIsNone(wrong, f"{text}: not DOS text at byte "
                              f"{wrong.start() if wrong else 0}")
            self.assertRegex(content, DOS_TEXT)

        # The packaged programs, run as a DOS user runs them: the sample list converted,
        # its group file shown.
        os.mkdir(os.path.join(self.work, "RUN"))
        shutil.copy(os.path.join(SOURCE, "examples", "phone.txt"),
                    os.path.join(self.work, "RUN", "PHONE.TXT"))
        with open(os.path.join(self.work, "ANSWERS"), "wb") as f:
            f.write(b"PHONE.TXT\r\nab\r\n")
        open(os.path.join(self.work, "NONE"), "wb").close()
        runs = [dosbox.Run(folder="C:\\RUN", program=f"C:\\UNPACKED\\{program}",
                           stdin=f"C:\\{stdin}", stdout=f"C:\\{index}.OUT",
                           stderr=f"C:\\{index}.ERR", status=f"C:\\{index}.RC", tail=tail)
                for index, (program, stdin, tail) in enumerate(
                    [("ASC2GRP.EXE", "ANSWERS", b""), ("GRPVIEW.EXE", "NONE", b" AB0.GRP")])]
        try:
            dosbox.run_batch(os.path.join(BUILD, "DOSRUN.EXE"), {"c": self.work}, self.work,
                             "c", runs)
        except dosbox.DosboxMissing as missing:
            self.fail(str(missing))
        converted, shown = (dosbox.read_outcome(*(os.path.join(self.work, f"{index}.{ending}")
                                                  for ending in ("OUT", "ERR", "RC")))
                            for index in range(2))
        self.assertEqual((converted.status, converted.stderr), (0, b""))
        self.assertTrue(converted.stdout.endswith(
            b" The Conversion program has ended succesfully. \r\n"), converted.stdout)
        self.assertEqual(os.path.getsize(os.path.join(self.work, "RUN", "AB0.GRP")), 2 + 12 * 91)
        self.assertEqual((shown.status, shown.stderr), (0, b""))
        self.assertTrue(shown.stdout.startswith(b"AB0.GRP: 12 entries\r\n"), shown.stdout)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    BUILD = os.path.abspath(sys.argv.pop(1))
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
