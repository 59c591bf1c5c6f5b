#!/usr/bin/env python3
"""The dialogue on a real terminal: tmux runs asc2grp in a fresh pane, the answers are
typed with send-keys, and the captured screen is compared line by line.

Usage: terminal_test.py PATH-TO-asc2grp [unittest options]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import threading
import unittest
from typing import Optional

BINARY = ""
THREE_LINES = (b"Anders, Birgit      Harbour Road 12\r\n"
               b"Baptiste, Camille   Rue des Lilas 4\r\n"
               b"Castell, Dario      Via Roma 88\r\n")


class Terminal(unittest.TestCase):
    def setUp(self) -> None:
        self.folder = tempfile.mkdtemp(prefix="asc2grp-terminal-")
        # A server of its own for each test: one being shut down must not meet the next.
        self.socket = "asc2grp-" + os.path.basename(self.folder)

    def tearDown(self) -> None:
        subprocess.run(self.tmux("kill-server"), capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)

    def tmux(self, *arguments: str) -> list:
        return ["tmux", "-L", self.socket, "-f", "/dev/null", *arguments]

    def start(self, listing: Optional[bytes]) -> None:
        if listing is not None:
            with open(os.path.join(self.folder, "list.txt"), "wb") as f:
                f.write(listing)
        # The pane stays after the program ends, showing its exit status below it.
        command = f"cd '{self.folder}' && '{BINARY}'; echo \"exit status $?\"; sleep 60"
        subprocess.run(self.tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "40",
                                 "sh", "-c", command), check=True)

    def screen(self, history: bool = False) -> list:
        arguments = ["capture-pane", "-p", "-t", "run"] + (["-S", "-"] if history else [])
        shown = subprocess.run(self.tmux(*arguments), capture_output=True, check=True).stdout
        return [line.rstrip() for line in shown.decode("latin-1").split("\n")]

    def wait_for(self, text: str, history: bool = False) -> list:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            lines = self.screen(history)
            if any(text in line for line in lines):
                return lines
            time.sleep(0.05)
        self.fail(f"{text!r} never appeared; the screen shows {self.screen(history)!r}")

    def type_line(self, text: str) -> None:
        subprocess.run(self.tmux("send-keys", "-t", "run", "-l", text), check=True)
        subprocess.run(self.tmux("send-keys", "-t", "run", "Enter"), check=True)

    def test_the_screen_of_a_three_line_run(self) -> None:
        self.start(THREE_LINES)
        self.wait_for("ASCII input file name:")
        self.type_line("list.txt")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("ab")
        lines = self.wait_for("exit status")
        self.assertEqual(lines[:11], [
            "ASCII input file name: list.txt",
            "Group ID [up to 5 letters]: ab",
            "Opening Group File Name: AB0.GRP",
            "Reading for AB0",
            " 3",
            "Writing AB0",
            " 3",
            "",
            "",
            " The Conversion program has ended succesfully.",
            "exit status 0",
        ])

    def test_every_group_shows_its_last_counts(self) -> None:
        listing = b"".join(b"Name %03d            Street %03d\r\n" % (i, i) for i in range(300))
        self.start(listing)
        self.wait_for("ASCII input file name:")
        self.type_line("list.txt")
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("ab")
        lines = self.wait_for("exit status 0", history=True)
        for group, count in (("AB0", "99"), ("AB1", "99"), ("AB2", "99"), ("AB3", " 3")):
            for lead in ("Reading for ", "Writing "):
                at = lines.index(lead + group)
                self.assertEqual(lines[at + 1], count, f"{lead}{group}")

    def test_a_counter_is_on_the_screen_while_the_list_comes_slowly(self) -> None:
        """The list is a FIFO whose writer stops after five lines. The program reads the
        fifth, then waits to see whether a sixth follows: the counter written last, that of
        the fourth, must stand on the screen while it waits."""
        fifo = os.path.join(self.folder, "list.fifo")
        os.mkfifo(fifo)
        self.start(None)
        self.wait_for("ASCII input file name:")
        self.type_line("list.fifo")
        self.wait_for("Group ID [up to 5 letters]:")
        go_on = threading.Event()

        def feed() -> None:
            with open(fifo, "wb") as writer:
                writer.write(THREE_LINES + THREE_LINES[:74])
                writer.flush()
                go_on.wait(60)
                writer.write(THREE_LINES)
        feeder = threading.Thread(target=feed, daemon=True)
        feeder.start()
        self.type_line("ab")
        try:
            deadline = time.monotonic() + 30
            shown = None
            while time.monotonic() < deadline and shown != " 4":
                lines = self.screen()
                if "Reading for AB0" in lines:
                    shown = lines[lines.index("Reading for AB0") + 1]
                time.sleep(0.05)
            self.assertEqual(shown, " 4", "the counter while the list waits")
        finally:
            go_on.set()
        feeder.join(60)
        lines = self.wait_for("exit status 0")
        self.assertEqual(lines[lines.index("Writing AB0") + 1], " 8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        sys.exit("tmux not found: apt-get install tmux")
    unittest.main(verbosity=2)
