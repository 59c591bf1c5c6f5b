#!/usr/bin/env python3
"""The Windows console: tmux runs asc2grp.exe and grpview.exe under wine in a fresh pane,
where wine makes standard input and output a console, so the programs read what is typed
through the console and write to it as characters. The answers are typed with send-keys,
and the captured screen is compared line by line.

Where wine's console is not Windows' own, the case says so and checks what it can:
- wine leaves the terminal's signals on, so Ctrl-Z would suspend wine itself; `stty
  -isig` on the pane's terminal first hands it to the console, as Windows' would;
- wine ends a program on Ctrl-C with status 0, so no case sends Ctrl-C.

Usage: windows_console_test.py WINE-RUN asc2grp.exe grpview.exe [unittest options]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import terminal_test
import wine_launch

WINE_RUN = ""
ASC2GRP = ""
GRPVIEW = ""

# Code page 437 letters in both columns: ü 0x81, ß 0xE1, É 0x90, é 0x82.
LETTERS = (b"M\x81ller, J\x81rgen      Stra\xe1e 5\r\n"
           b"\x90mile, Ren\x82e        Caf\x82 3\r\n"
           b"Castell, Dario      Via Roma 88\r\n")


def made_through_pipes(listing: bytes, answers: bytes, group_file: str) -> bytes:
    """The group file asc2grp.exe makes from `listing` with its answers given through a pipe,
    which the end-to-end cases check byte for byte."""
    folder = tempfile.mkdtemp(prefix="asc2grp-console-pipes-")
    try:
        with open(os.path.join(folder, "list.txt"), "wb") as f:
            f.write(listing)
        wine_launch.run([WINE_RUN, ASC2GRP], input=answers, cwd=folder, capture_output=True,
                        check=True)
        with open(os.path.join(folder, group_file), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Console(terminal_test.Pane):
    # The console shows characters; tmux hands them over in UTF-8.
    screen_encoding = "utf-8"
    # wine starts slowly on a busy machine.
    patience = 120
    executable = ""
    # The console's code page while the program runs, where chcp sets one first: a
    # console's own may be any, and the program reads and writes code page 437 whatever it
    # is.
    code_page = ""

    def program(self) -> list:
        if not self.code_page:
            return [WINE_RUN, self.executable]
        return [WINE_RUN, "cmd", "/c",
                f"chcp {self.code_page} >nul & Z:" + self.executable.replace("/", "\\")]

    def put(self, name: str, content: bytes) -> None:
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(content)


class Asc2grpConsole(Console):
    def setUp(self) -> None:
        super().setUp()
        self.executable = ASC2GRP

    def test_the_dialogue_with_accented_answers(self) -> None:
        """é and É typed into the console reach the program as code page 437 (0x82, 0x90):
        the name opens café.txt, the identifier makes ÉÉ0.GRP. The console echoes each
        answer once, and the counters stand in place."""
        self.put("café.txt", LETTERS)
        self.start(None)
        self.wait_for("ASCII input file name:")
        self.type_line("café.txt")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("éÉ")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:11], [
            "ASCII input file name: café.txt",
            "Group ID [up to 5 letters]: éÉ",
            "Opening Group File Name: ÉÉ0.GRP",
            "Reading for ÉÉ0",
            " 3",
            "Writing ÉÉ0",
            " 3",
            "",
            "",
            " The Conversion program has ended succesfully.",
            "exit status 0",
        ])
        self.assertEqual(self.folder_file("ÉÉ0.GRP"),
                         made_through_pipes(LETTERS, b"list.txt\n\x82\x90\n", "ÉÉ0.GRP"))

    def test_standard_error_keeps_its_letters_on_any_code_page(self) -> None:
        """The converter's lines on standard error are UTF-8, as on every host, and reach
        the console as characters: a hint naming the group file ÉX1.GRP, which the
        identifier éx would make next, and the refusal of an argument typed with an accent,
        which the program reads as typed. On code page 437 and on 850 alike, where the
        bytes handed over as they are would show other letters (├ë for É)."""
        for code_page in ("437", "850"):
            with self.subTest(code_page=code_page):
                self.tearDown()
                self.setUp()
                self.code_page = code_page
                self.put("list.txt", LETTERS)
                self.put("ÉX1.GRP", b"\x00\x00")
                self.start(None)
                self.wait_for("ASCII input file name:")
                self.type_line("list.txt")
                self.wait_for("Group ID [up to 5 letters]:")
                self.type_line("éx")
                lines = self.wait_for("exit status")
                self.assertEqual(lines[:12], [
                    "ASCII input file name: list.txt",
                    "Group ID [up to 5 letters]: éx",
                    "Opening Group File Name: ÉX0.GRP",
                    "Reading for ÉX0",
                    " 3",
                    "Writing ÉX0",
                    " 3",
                    "",
                    "",
                    " The Conversion program has ended succesfully.",
                    "asc2grp: this folder also holds ÉX1.GRP, which this run did not make.",
                    "exit status 0",
                ])
                self.tearDown()
                self.setUp()
                self.start(None, "é")
                lines = self.wait_for("exit status")
                self.assertEqual(lines[:2], ["asc2grp: unknown argument 'é'; see 'asc2grp --help'",
                                             "exit status 2"])

    def test_a_typed_character_code_page_437_lacks_is_a_question_mark(self) -> None:
        """€ has no code page 437 byte: the identifier is "?", and ?0.GRP is no name a
        Windows file can have, which the report says."""
        self.put("list.txt", LETTERS)
        self.start(None)
        self.wait_for("ASCII input file name:")
        self.type_line("list.txt")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("€")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:5], [
            "ASCII input file name: list.txt",
            "Group ID [up to 5 letters]: €",
            "Opening Group File Name: ?0.GRP",
            "",
            "Problem  123: Opening Group file ?0.GRPexit status 1",
        ])

    def test_a_report(self) -> None:
        self.start(None)
        self.wait_for("ASCII input file name:")
        self.type_line("missing.txt")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("ab")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:5], [
            "ASCII input file name: missing.txt",
            "Group ID [up to 5 letters]: ab",
            "",
            "Dos Error  2, while Opening Ascii File.",
            "exit status 1",
        ])

    def test_a_runtime_stop_on_standard_error(self) -> None:
        """Standard input open for writing alone: the first typed read fails, and the stop
        line follows the prompt on the console."""
        self.start(None, redirections="0>stdin.txt")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:2], [
            "ASCII input file name: Runtime error 006 at 0004:0002.",
            "exit status 6",
        ])

    def test_ctrl_z_at_a_prompt_is_a_missing_answer(self) -> None:
        """Ctrl-Z, then Enter, at a prompt is the end of the input, as on the DOS console:
        the answer is missing, not the character Ctrl-Z, and no group file is made."""
        missing = "Problem 1107: Standard input ends before the answer.exit status 1"
        for answers, shown, next_prompt in (
                ([], ["ASCII input file name: ^Z", "", missing], "Group ID"),
                (["list.txt"], ["ASCII input file name: list.txt",
                                "Group ID [up to 5 letters]: ^Z", "", missing], "Opening")):
            with self.subTest(answers=answers):
                self.tearDown()
                self.setUp()
                self.put("list.txt", LETTERS)
                self.start(None, setup="stty -isig")
                self.wait_for("ASCII input file name:")
                for answer in answers:
                    self.type_line(answer)
                    self.wait_for("Group ID [up to 5 letters]:")
                self.press("C-z")
                self.press("Enter")
                lines = self.wait_for("exit status", unless=next_prompt)
                self.assertEqual(lines[:len(shown)], shown)
                self.assertEqual([name for name in os.listdir(self.folder)
                                  if name.upper().endswith(".GRP")], [])

    def test_ctrl_c_while_the_list_is_typed_names_the_group_file_left(self) -> None:
        """Ctrl-C while the program waits for the list's second line: the console says, on
        a line of its own, that the group file it was making is left incomplete, and
        Ctrl-C ends the program as it always did."""
        self.start(None)
        self.wait_for("ASCII input file name:")
        self.type_line("")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("ab")
        self.type_line(terminal_test.THREE_LINES.split(b"\r\n")[0].decode("cp437"))
        self.wait_for("Reading for AB0")
        self.press("C-c")
        lines = self.wait_for("exit status")
        self.assertIn(terminal_test.INCOMPLETE_AB0, lines)
        self.assertEqual(self.folder_file("AB0.GRP"), b"")

    def test_a_list_typed_into_the_console_ends_at_ctrl_z(self) -> None:
        """Enter ends each line with CR LF, and Ctrl-Z, then Enter, ends the list: the group
        file is the one the same list in a file makes. The console's own names, con and
        CONIN$, are the console the answers are typed at: the list is typed on there, as
        after an empty name, also where the console's code page is not 437."""
        # An accented letter, typed as a character, arrives as its code page 437 byte only
        # through the console's own reading of standard input: read as a file, the console
        # hands over its code page's bytes, UTF-8's for 65001.
        listing = terminal_test.THREE_LINES + b"L\x82a, Dupont         Rue des \x82coles 3\r\n"
        for name, code_page in (("", ""), ("con", ""), ("", "65001"), ("con", "65001"),
                                ("CONIN$", "65001")):
            with self.subTest(name=name, code_page=code_page or "the console's own"):
                self.tearDown()
                self.setUp()
                self.code_page = code_page
                self.start(None, setup="stty -isig")
                self.wait_for("ASCII input file name:")
                self.type_line(name)
                self.wait_for("Group ID [up to 5 letters]:")
                self.type_line("ab")
                typed = [line.decode("cp437") for line in listing.split(b"\r\n")[:-1]]
                for line in typed:
                    self.type_line(line)
                self.press("C-z")
                self.press("Enter")
                lines = self.wait_for("exit status")
                self.assertIn("exit status 0", lines)
                for line in typed:
                    self.assertIn(line, lines)
                self.assertIn(" The Conversion program has ended succesfully.", lines)
                self.assertEqual(self.folder_file("AB0.GRP"),
                                 made_through_pipes(listing, b"list.txt\nab\n", "AB0.GRP"))


class GrpviewConsole(Console):
    """grpview shows code page 437 letters as their characters on the console: in the
    table, and in --raw and --list, which write the bytes as they are; --raw names the
    file in code page 437 as well."""

    def setUp(self) -> None:
        super().setUp()
        self.executable = GRPVIEW

    def test_the_letters_in_every_form(self) -> None:
        table = [
            "ÉÉ0.GRP: 3 entries",
            " #  column 1             | column 2                    | column 3"
            "                    | column 4",
            " 1  Müller, Jürgen       |                             | Straße 5"
            "                    |",
            " 2  Émile, Renée         |                             | Café 3"
            "                      |",
            " 3  Castell, Dario       |                             | Via Roma 88"
            "                 |",
        ]
        listed = [
            "Müller, Jürgen      Straße 5",
            "Émile, Renée        Café 3",
            "Castell, Dario      Via Roma 88",
        ]
        group_file = made_through_pipes(LETTERS, b"list.txt\n\x90\x90\n", "ÉÉ0.GRP")
        for form, shown in (((), table), (("--raw",), table), (("--list",), listed),
                            (("--list", "--utf8"), listed)):
            with self.subTest(form=" ".join(form) or "table"):
                self.tearDown()
                self.setUp()
                self.put("ÉÉ0.GRP", group_file)
                self.start(None, *form, "ÉÉ0.GRP")
                lines = self.wait_for("exit status")
                self.assertEqual(lines[:len(shown) + 1], shown + ["exit status 0"])

    def test_a_fault_beside_raw_output_keeps_its_letters(self) -> None:
        """--raw writes standard output in code page 437; the fault named on standard error
        is still the program's own UTF-8, and its accented name shows as typed."""
        self.start(None, "--raw", "café.GRP")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:2], ["grpview: café.GRP: File not found.", "exit status 1"])


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WINE_RUN, ASC2GRP, GRPVIEW = (os.path.abspath(path) for path in sys.argv[1:4])
    del sys.argv[1:4]
    if shutil.which("tmux") is None:
        sys.exit("tmux not found: apt-get install tmux")
    unittest.main(verbosity=2)
