#!/usr/bin/env python3
"""The dialogue on a real terminal: tmux runs asc2grp in a fresh pane, the answers are
typed with send-keys, and the captured screen is compared line by line.

Usage: terminal_test.py PATH-TO-asc2grp [unittest options]
"""

import atexit
import errno
import os
import select
import shutil
import signal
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

# What a stop says of the group file it leaves open, as the screen shows it.
INCOMPLETE_AB0 = ("asc2grp: AB0.GRP is left incomplete (0 bytes); the group-loading program "
                  "cannot read it.")

# The tmux servers of the tests that have not ended yet, each with its test's folder. A
# suite stopped from outside, by Ctrl-C or a signal to end, ends them and removes the
# folders on its way out instead of leaving them behind.
SERVERS = {}


def end_server(socket: str) -> None:
    """Ends the tmux server of `socket`, removes its socket, which tmux leaves behind when
    its server is killed, and removes its test's folder. The panes' processes go first:
    one whose shell ignores hang-ups, as a program started by nohup does, would outlive
    the hang-up the server's end sends."""
    panes = subprocess.run(["tmux", "-L", socket, "list-panes", "-a", "-F", "#{pane_pid}"],
                           capture_output=True, text=True).stdout.split()
    for pane in panes:
        try:
            os.killpg(int(pane), signal.SIGKILL)
        except (ProcessLookupError, PermissionError, ValueError):
            pass
    subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
    socket_folder = os.path.join(os.environ.get("TMUX_TMPDIR") or "/tmp", f"tmux-{os.getuid()}")
    try:
        os.unlink(os.path.join(socket_folder, socket))
    except FileNotFoundError:
        pass
    folder = SERVERS.pop(socket, None)
    if folder:
        shutil.rmtree(folder, ignore_errors=True)


def end_servers() -> None:
    for socket in list(SERVERS):
        end_server(socket)


def end_servers_and_stop(signal_number: int, frame) -> None:
    end_servers()
    os._exit(128 + signal_number)


atexit.register(end_servers)
for stop in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(stop, end_servers_and_stop)


def group_file_from_a_file() -> bytes:
    """AB0.GRP as the program makes it from THREE_LINES in a file."""
    folder = tempfile.mkdtemp(prefix="asc2grp-terminal-file-")
    try:
        with open(os.path.join(folder, "list.txt"), "wb") as f:
            f.write(THREE_LINES)
        subprocess.run([BINARY], input=b"list.txt\nab\n", cwd=folder, capture_output=True,
                       check=True)
        with open(os.path.join(folder, "AB0.GRP"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Pane(unittest.TestCase):
    """asc2grp in a pane of a tmux server of the test's own."""

    screen_encoding = "latin-1"
    # How long a text may take to appear, in seconds.
    patience = 30

    def setUp(self) -> None:
        self.folder = tempfile.mkdtemp(prefix="asc2grp-terminal-")
        # A server of its own for each test: one being shut down must not meet the next.
        # A short name: a socket's path has room for about 100 bytes, and the run's own
        # temporary folder stands before it.
        self.socket = "asc2grp-" + self.folder[-8:]
        SERVERS[self.socket] = self.folder

    def tearDown(self) -> None:
        end_server(self.socket)

    def tmux(self, *arguments: str) -> list:
        return ["tmux", "-L", self.socket, "-f", "/dev/null", *arguments]

    def program(self) -> list:
        """The command that starts the program under test."""
        return [BINARY]

    def start(self, listing: Optional[bytes], *arguments: str, setup: str = "",
              redirections: str = "") -> None:
        if listing is not None:
            with open(os.path.join(self.folder, "list.txt"), "wb") as f:
                f.write(listing)
        # The pane stays after the program ends, showing below it how it ended: its exit
        # status, or the signal that ended it. The terminal's settings are kept from before
        # and after the run, and the program's process number for a signal; the shell
        # outlives a Ctrl-C that ends the program.
        with open(os.path.join(self.folder, "wait.py"), "w") as f:
            f.write(WAIT_FOR_THE_PROGRAM)
        with open(os.path.join(self.folder, "run.sh"), "w") as f:
            f.write("trap : INT\n"
                    "stty -g > stty.before\n"
                    f"{setup}\n"
                    f"'{sys.executable}' -B wait.py \"$@\" {redirections}\n"
                    "stty -g > stty.after\n"
                    "cat program.end\n"
                    "sleep 60\n")
        command = ["sh", "-c", f"cd '{self.folder}' && exec sh run.sh \"$@\"", "sh",
                   *self.program(), *arguments]
        subprocess.run(self.tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "40",
                                 *command), check=True)

    def folder_file(self, name: str) -> bytes:
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def terminal_settings(self) -> str:
        """The pane terminal's settings as they are now, in stty's own words."""
        tty = subprocess.run(self.tmux("display-message", "-p", "-t", "run", "#{pane_tty}"),
                             capture_output=True, check=True, text=True).stdout.strip()
        return subprocess.run(["stty", "-g", "-F", tty], capture_output=True, check=True,
                              text=True).stdout.strip()

    def assert_settings_come_back(self) -> None:
        self.assertEqual(self.folder_file("stty.after"), self.folder_file("stty.before"),
                         "the terminal's settings after the run")

    def wait_for_file(self, name: str) -> None:
        """Waits until the file `name` of the folder holds a whole line."""
        path = os.path.join(self.folder, name)
        deadline = time.monotonic() + self.patience
        while not (os.path.exists(path) and self.folder_file(name).endswith(b"\n")):
            if time.monotonic() > deadline:
                self.fail(f"{name} was never written; the screen shows {self.screen()!r}")
            time.sleep(0.02)

    def press(self, key: str) -> None:
        subprocess.run(self.tmux("send-keys", "-t", "run", key), check=True)

    # Whether the program sets the terminal for the list once the answers are in.
    sets_the_terminal_for_a_list = False

    def type_list(self, lines: list, answer_end: str = "Enter", name: str = "") -> None:
        """Answers the prompts for a list typed at the terminal, the first with `name`,
        each ended with the key `answer_end`, then types its lines, each ended with Enter
        once the program waits for it."""
        self.wait_for("ASCII input file name:")
        self.type_line(name, answer_end)
        self.wait_for("Group ID [up to 5 letters]:")
        self.type_line("ab", answer_end)
        if self.sets_the_terminal_for_a_list:
            # A key typed before that would be the terminal's own: Ctrl-Z would suspend.
            deadline = time.monotonic() + self.patience
            before = self.folder_file("stty.before").decode().strip()
            while self.terminal_settings() == before:
                if time.monotonic() > deadline:
                    self.fail("the terminal was never set for the list")
                time.sleep(0.02)
        for line in lines:
            time.sleep(0.2)
            self.type_line(line)
        time.sleep(0.2)

    def screen(self, history: bool = False) -> list:
        arguments = ["capture-pane", "-p", "-t", "run"] + (["-S", "-"] if history else [])
        shown = subprocess.run(self.tmux(*arguments), capture_output=True, check=True).stdout
        return [line.rstrip() for line in shown.decode(self.screen_encoding).split("\n")]

    def wait_for(self, text: str, history: bool = False, unless: str = "") -> list:
        """Waits until a line of the screen holds `text`; fails at once where one holds
        `unless` first, a screen on which `text` is not to come."""
        deadline = time.monotonic() + self.patience
        while time.monotonic() < deadline:
            lines = self.screen(history)
            if any(text in line for line in lines):
                return lines
            if unless and any(unless in line for line in lines):
                self.fail(f"{unless!r} appeared where {text!r} was awaited; the screen shows "
                          f"{lines!r}")
            time.sleep(0.05)
        self.fail(f"{text!r} never appeared; the screen shows {self.screen(history)!r}")

    def type_line(self, text: str, end: str = "Enter") -> None:
        subprocess.run(self.tmux("send-keys", "-t", "run", "-l", text), check=True)
        subprocess.run(self.tmux("send-keys", "-t", "run", end), check=True)


# Starts the program and waits for it, then says how it ended in program.end, the line
# the pane shows: "exit status N", or "killed by signal N" when a signal ended it, which
# no exit status can tell. Ctrl-C and Ctrl-\\ reach the whole foreground group at the
# terminal: they are the program's to answer, not this waiter's.
WAIT_FOR_THE_PROGRAM = """\
import signal, subprocess, sys
for ending in (signal.SIGINT, signal.SIGQUIT):
    signal.signal(ending, signal.SIG_IGN)
def as_started():
    for ending in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(ending, signal.SIG_DFL)
program = subprocess.Popen(sys.argv[1:], preexec_fn=as_started)
with open("program.pid", "w") as f:
    f.write(str(program.pid))
status = program.wait()
with open("program.end", "w") as f:
    f.write(f"killed by signal {-status}" if status < 0 else f"exit status {status}")
"""


class Terminal(Pane):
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


class WaitingOpen(Pane):
    """Standard input is a file, so the program echoes the answers itself; the list, or the
    first group file, is a FIFO that nothing else has open, so its open waits. While it
    waits, the screen shows every line the program has written, the echoed answers among
    them; only then does the other end come."""

    def write_to_fifo(self, path: str, content: bytes) -> None:
        """Writes `content` to the FIFO `path` once the program holds it open to read."""
        deadline = time.monotonic() + self.patience
        while True:
            try:
                writer = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError as error:
                if error.errno != errno.ENXIO or time.monotonic() > deadline:
                    self.fail(f"the program never opened the list; the screen shows "
                              f"{self.screen()!r}")
                time.sleep(0.02)
        os.set_blocking(writer, True)
        with os.fdopen(writer, "wb") as fifo:
            fifo.write(content)

    def read_from_fifo(self, path: str) -> bytes:
        """What the program writes to the FIFO `path`, up to its close."""
        reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        waiting = select.poll()
        waiting.register(reader, select.POLLIN)
        deadline = time.monotonic() + self.patience
        content = b""
        try:
            # Until a writer has come, the FIFO tells nothing; once it has gone, its end.
            while True:
                left = deadline - time.monotonic()
                if left <= 0 or not waiting.poll(left * 1000):
                    self.fail(f"the program never wrote the group file; the screen shows "
                              f"{self.screen()!r}")
                piece = os.read(reader, 65536)
                if not piece:
                    return content
                content += piece
        finally:
            os.close(reader)

    def test_the_screen_is_whole_while_an_open_waits(self) -> None:
        for fifo, answers, shown in (
                ("list.fifo", "list.fifo\nab\n", ["ASCII input file name: list.fifo",
                                                   "Group ID [up to 5 letters]: ab"]),
                ("AB0.GRP", "list.txt\nab\n", ["ASCII input file name: list.txt",
                                                "Group ID [up to 5 letters]: ab",
                                                "Opening Group File Name: AB0.GRP"])):
            with self.subTest(fifo):
                self.tearDown()
                self.setUp()
                path = os.path.join(self.folder, fifo)
                os.mkfifo(path)
                with open(os.path.join(self.folder, "answers.in"), "w") as f:
                    f.write(answers)
                self.start(None if fifo == "list.fifo" else THREE_LINES,
                           redirections="< answers.in")
                lines = self.wait_for(shown[-1])
                self.assertEqual(lines[:len(shown) + 1], shown + [""], "the screen while it waits")
                if fifo == "list.fifo":
                    self.write_to_fifo(path, THREE_LINES)
                    self.wait_for("exit status")
                    made = self.folder_file("AB0.GRP")
                else:
                    made = self.read_from_fifo(path)
                self.assertEqual(made, group_file_from_a_file())
                self.assertIn("exit status 0", self.wait_for("exit status"))


class TypedList(Pane):
    """A list typed at the terminal, as on the DOS console: Enter ends each line with CR,
    Ctrl-Z, then Enter, ends the list, and so does Ctrl-D at the start of a line. However
    the program ends, the terminal's own settings come back."""

    LINES = [line.decode() for line in THREE_LINES.split(b"\r\n")[:-1]]
    sets_the_terminal_for_a_list = True

    def group_file_from_a_file(self) -> bytes:
        return group_file_from_a_file()

    def check_a_list_ended_by(self, *keys: str, on_the_last_line: bool = False, setup: str = "",
                              answer_end: str = "Enter", name: str = "") -> None:
        self.start(None, setup=setup)
        if on_the_last_line:
            self.type_list(self.LINES[:-1], answer_end, name)
            subprocess.run(self.tmux("send-keys", "-t", "run", "-l", self.LINES[-1]), check=True)
        else:
            self.type_list(self.LINES, answer_end, name)
        for key in keys:
            self.press(key)
        lines = self.wait_for("exit status")
        self.assertIn("exit status 0", lines)
        self.assertEqual(self.folder_file("AB0.GRP"), self.group_file_from_a_file())
        # Each typed line stays on the screen, on a line of its own; the terminal echoes a
        # Ctrl-Z typed after a line's text as ^Z.
        typed = self.LINES[:-1] + [self.LINES[-1] + ("^Z" if on_the_last_line else "")]
        for line in typed:
            self.assertIn(line, lines)
        self.assertIn(" The Conversion program has ended succesfully.", lines)
        self.assert_settings_come_back()

    def test_a_list_ended_by_ctrl_z(self) -> None:
        self.check_a_list_ended_by("C-z", "Enter")

    def test_a_list_ended_by_ctrl_z_at_the_end_of_its_last_line(self) -> None:
        # The line stays on the screen with its Enter; the counters stand below it.
        self.check_a_list_ended_by("C-z", "Enter", on_the_last_line=True)

    def test_a_list_named_dev_tty_is_typed_as_the_unnamed_one(self) -> None:
        # The terminal by its own name is standard input: Ctrl-Z ends the list, and each
        # Enter a line, though the answers' read took the terminal's line ends as they are.
        self.check_a_list_ended_by("C-z", "Enter", name="/dev/tty")

    def test_a_list_ended_by_ctrl_d(self) -> None:
        self.check_a_list_ended_by("C-d")

    def test_a_list_typed_where_enter_gives_cr(self) -> None:
        # A terminal that hands Enter over as CR (stty -icrnl) ends no line with it: the
        # answers end with Ctrl-J, LF itself, but the program sets the terminal so that
        # Enter ends each line of the list. The settings it comes back to are these.
        self.check_a_list_ended_by("C-z", "Enter", setup="stty -icrnl && stty -g > stty.before",
                                   answer_end="C-j")

    def test_a_report_while_the_list_is_typed(self) -> None:
        # The euro sign, which code page 437 lacks, is in the second line only if Enter
        # ended the first.
        self.start(None, "--utf8")
        self.type_list([self.LINES[0], "Dunmore, Edith      Mill Lane \u20ac3"])
        lines = self.wait_for("exit status")
        # The report has no line end: the hint that the group file is left incomplete
        # stands below it, and the shell's own line below that.
        report = lines.index("Problem 1105: List line 2 holds a character code page 437 lacks.")
        self.assertEqual(lines[report + 1:report + 3], [INCOMPLETE_AB0, "exit status 1"])
        self.assert_settings_come_back()

    def test_a_runtime_stop_while_the_list_is_typed(self) -> None:
        # Files of at most 512 bytes: the six entries' 548 fail at the sixth.
        self.start(None, setup="ulimit -f 1")
        self.type_list(self.LINES * 2)
        self.press("C-z")
        self.press("Enter")
        lines = self.wait_for("exit status")
        # The counter of the fifth entry, the last stored whole, stays on the screen, and
        # the stop's line stands below it.
        writing = lines.index("Writing AB0")
        self.assertEqual(lines[writing + 1:writing + 3], [" 5", "Runtime error 101 at 0002:0001."])
        self.assertEqual(len(self.folder_file("AB0.GRP")), 512)
        self.assertIn("exit status 101", lines)
        self.assert_settings_come_back()

    def test_a_list_typed_on_after_the_job_was_stopped_and_continued(self) -> None:
        """In a shell with job control, `kill -TSTP` stops the program while the list is
        typed: the terminal's own settings are back while it is stopped, whether the shell
        puts its own back (bash) or not (dash). `fg` continues it, the terminal is set for
        the list again, and Ctrl-Z, then Enter, still ends the list instead of stopping the
        job once more."""
        for shell in (["bash", "--norc", "--noprofile", "--noediting", "-i"], ["dash", "-i"]):
            with self.subTest(shell=shell[0]):
                self.tearDown()
                self.setUp()
                subprocess.run(self.tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "40",
                                         "-c", self.folder, "env", "PS1=$ ", *shell), check=True)
                self.wait_for("$")
                self.type_line("stty -g > stty.before")
                self.wait_for_file("stty.before")
                self.type_line(f"sh -c 'echo $$ > program.pid && exec \"$0\"' '{BINARY}'")
                self.type_list(self.LINES[:1])
                self.wait_for("Reading for AB0")
                before = self.folder_file("stty.before").decode().strip()
                os.kill(int(self.folder_file("program.pid")), signal.SIGTSTP)
                self.wait_for("Stopped")
                self.assertEqual(self.terminal_settings(), before, "the terminal while stopped")
                self.type_line("fg")
                deadline = time.monotonic() + self.patience
                while self.terminal_settings() == before:
                    if time.monotonic() > deadline:
                        self.fail("the terminal was never set for the list again")
                    time.sleep(0.02)
                for line in self.LINES[1:]:
                    time.sleep(0.2)
                    self.type_line(line)
                time.sleep(0.2)
                self.press("C-z")
                self.press("Enter")
                self.wait_for(" The Conversion program has ended succesfully.")
                self.type_line('echo "exit status $?"; stty -g > stty.after')
                self.wait_for("exit status 0")
                self.wait_for_file("stty.after")
                self.assertEqual(self.folder_file("AB0.GRP"), self.group_file_from_a_file())
                self.assert_settings_come_back()

    def test_a_list_typed_on_after_a_stop_that_stops_nothing(self) -> None:
        """The pane runs the program in a process group that no shell looks after, where a
        request to stop (kill -TSTP) stops nothing: the program goes on at once. Its
        terminal must be set for the list again at once too, with no SIGCONT to do it, so
        that Ctrl-Z, then Enter, still ends the list, and the lines typed before it stay."""
        self.start(None)
        self.type_list(self.LINES[:1])
        self.wait_for("Reading for AB0")
        typing = self.terminal_settings()
        os.kill(int(self.folder_file("program.pid")), signal.SIGTSTP)
        # The second line is read only once the stop has been dealt with: the first line's
        # counter then stands on the screen, below the second line.
        self.type_line(self.LINES[1])
        deadline = time.monotonic() + self.patience
        while " 1" not in (lines := self.screen())[lines.index("Reading for AB0"):]:
            if time.monotonic() > deadline:
                self.fail(f"the second line was never read; the screen shows {lines!r}")
            time.sleep(0.05)
        self.assertEqual(self.terminal_settings(), typing, "the terminal after the stop")
        time.sleep(0.2)
        self.type_line(self.LINES[2])
        time.sleep(0.2)
        self.press("C-z")
        self.press("Enter")
        lines = self.wait_for("exit status")
        self.assertIn("exit status 0", lines)
        self.assertEqual(self.folder_file("AB0.GRP"), self.group_file_from_a_file())
        self.assert_settings_come_back()

    def test_a_signal_while_the_list_is_typed(self) -> None:
        """Ctrl-C, a hang-up, a request to end and a signal of the user's own, each while
        the program waits for the second line: the terminal is set for the list then, and
        its own settings are back once the signal has ended the program, which the signal
        itself ends, as it would have. The first three say on a line of their own that the
        group file is left incomplete; a signal of the user's own ends the program without
        a word, as it always did."""
        for what, how, ended_by in (("Ctrl-C", "C-c", signal.SIGINT),
                                    ("hang-up", signal.SIGHUP, signal.SIGHUP),
                                    ("request to end", signal.SIGTERM, signal.SIGTERM),
                                    ("a signal of the user's", signal.SIGUSR1, signal.SIGUSR1)):
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.start(None)
                self.type_list(self.LINES[:1])
                self.wait_for("Reading for AB0")
                self.assertNotEqual(self.terminal_settings(),
                                    self.folder_file("stty.before").decode().strip(),
                                    "the terminal while the list is typed")
                if isinstance(how, str):
                    self.press(how)
                else:
                    os.kill(int(self.folder_file("program.pid")), how)
                lines = self.wait_for("killed by signal")
                self.assertIn(f"killed by signal {int(ended_by)}", " ".join(lines))
                self.assertEqual(INCOMPLETE_AB0 in lines, ended_by != signal.SIGUSR1)
                self.assert_settings_come_back()

    def test_a_hang_up_ignored_as_nohup_leaves_it(self) -> None:
        """A program started to ignore a hang-up, as nohup starts it, keeps ignoring it while
        the list is typed: the hang-up while it waits for the second line changes nothing,
        and the list goes on to its end."""
        self.start(None, setup="trap '' HUP")
        self.type_list(self.LINES[:1])
        self.wait_for("Reading for AB0")
        os.kill(int(self.folder_file("program.pid")), signal.SIGHUP)
        for line in self.LINES[1:]:
            time.sleep(0.2)
            self.type_line(line)
        self.press("C-z")
        self.press("Enter")
        # The pane says how the program ended once the settings after it are kept.
        deadline = time.monotonic() + self.patience
        while time.monotonic() < deadline:
            ended = [line for line in self.screen()
                     if line.startswith(("exit status", "killed by signal"))]
            if ended:
                break
            time.sleep(0.05)
        self.assertEqual(ended, ["exit status 0"])
        self.assertEqual(self.folder_file("AB0.GRP"), self.group_file_from_a_file())
        self.assert_settings_come_back()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        sys.exit("tmux not found: apt-get install tmux")
    unittest.main(verbosity=2)
