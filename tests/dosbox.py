"""Runs DOS programs in DOSBox, headless, many in one launch: the project's runner
(DOSRUN.EXE, built beside the programs) points each program's standard streams at files
and keeps its exit status, which DOSBox itself never gives back, in a file too.

A launch takes DOSBox a second or so: the end-to-end suites hand it every case of their
table at once, or gather the runs of all their tests into a few launches (Gathering),
scripts/dos-run one program."""

import dataclasses
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
from typing import Callable, Dict, List, Optional, Type

# Headless: SDL's dummy drivers, no sound, the CPU as fast as the host lets it run, or as
# fast as a launch asks.
CONFIGURATION = """[sdl]
output=surface
[render]
frameskip=0
[cpu]
core=auto
cycles={cycles}
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
keyboardlayout=none
"""


class DosboxMissing(Exception):
    pass


def dosbox_path() -> str:
    found = shutil.which("dosbox")
    if found is None:
        raise DosboxMissing("dosbox not found: apt-get install dosbox")
    return found


def mtools(*arguments: str) -> bytes:
    """Runs one of mtools' commands on a FAT image; returns what it said."""
    if shutil.which(arguments[0]) is None:
        raise DosboxMissing(f"{arguments[0]} not found: apt-get install mtools")
    done = subprocess.run(arguments, capture_output=True,
                          env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
    if done.returncode != 0:
        raise RuntimeError(f"{arguments[0]} failed: " + done.stderr.decode(errors="replace"))
    return done.stdout


def make_floppy(image: str, kib: str = "360") -> None:
    """An empty FAT floppy image of `kib` KiB."""
    mtools("mformat", "-C", "-f", kib, "-i", image, "::")


@dataclasses.dataclass
class Run:
    """One program run: DOS paths, on the drive the runner starts on, and the tail. An
    empty `stderr` puts standard error into standard output's file, as 2>&1 does."""
    folder: str
    program: str
    stdin: str
    stdout: str
    stderr: str
    status: str
    tail: bytes = b""
    # At the console: the file of the keys to type, each its character and its scan code,
    # and the file the text screen's 25 lines of 80 characters go to after the run; the
    # program's standard streams are then the console.
    keys: str = ""
    screen: str = ""


def command_tail(arguments: List[bytes]) -> bytes:
    """The command tail of `arguments` as DOS's shell makes it: each after a blank."""
    tail = b"".join(b" " + argument for argument in arguments)
    if len(tail) > 126:
        raise ValueError(f"a command tail of {len(tail)} characters: DOS takes 126")
    return tail


def jobs_bytes(runs: List[Run]) -> bytes:
    """The runner's job file: each run's fields, each a length byte and its characters."""
    out = b""
    for run in runs:
        for field in (run.folder.encode(), run.program.encode(), run.stdin.encode(),
                      run.stdout.encode(), run.stderr.encode(), run.status.encode(), run.tail,
                      run.keys.encode(), run.screen.encode()):
            assert len(field) < 256, field
            out += bytes([len(field)]) + field
    return out


def launch(mounts: Dict[str, str], commands: List[str], timeout: float = 600,
           floppy_mounts: Optional[Dict[str, str]] = None, cycles: str = "max") -> None:
    """Starts DOSBox with each host folder of `mounts` as its drive, each FAT floppy image
    of `floppy_mounts` as its drive, runs `commands` in its shell on drive C and ends. Its
    CPU runs `cycles` (as DOSBox's setting has it: "max", or "fixed 30000" for a machine of
    a 486's speed, whose clock then counts the time such a machine takes). DOSBox keeps its
    own files (its configuration, its home) in a folder of this launch's, which goes with
    it."""
    dosbox = dosbox_path()
    scratch = tempfile.mkdtemp(prefix="asc2grp-dosbox-")
    try:
        configuration = os.path.join(scratch, "dosbox.conf")
        with open(configuration, "w") as f:
            f.write(CONFIGURATION.format(cycles=cycles))
        arguments = [dosbox, "-conf", configuration]
        for drive, folder in mounts.items():
            arguments += ["-c", f'mount {drive} "{folder}"']
        for drive, image in (floppy_mounts or {}).items():
            arguments += ["-c", f'imgmount {drive} "{image}" -t floppy']
        arguments += ["-c", "c:"]
        for command in commands:
            arguments += ["-c", command]
        arguments += ["-c", "exit"]
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                           HOME=scratch, XDG_CONFIG_HOME=scratch)
        result = subprocess.run(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, env=environment, timeout=timeout,
                                cwd=scratch)
        if result.returncode != 0:
            raise RuntimeError(f"dosbox exited {result.returncode}: "
                               + result.stdout.decode(errors="replace")[-2000:])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


@dataclasses.dataclass
class Outcome:
    status: int
    stdout: bytes
    stderr: bytes
    # The ticks of the BIOS's clock (18.2 a second of the machine DOSBox makes) that the
    # run took, from the program's start to its end.
    ticks: int = 0


def run_batch(runner: str, mounts: Dict[str, str], work: str, work_drive: str, runs: List[Run],
              timeout: float = 600, floppy_mounts: Optional[Dict[str, str]] = None,
              cycles: str = "max") -> None:
    """Runs `runs` through the runner in one launch, with `cycles` as launch has them.
    `work` is the host folder mounted as `work_drive`, where the job file goes: the runs'
    own files are the caller's."""
    shutil.copy(runner, os.path.join(work, "DOSRUN.EXE"))
    with open(os.path.join(work, "JOBS"), "wb") as f:
        f.write(jobs_bytes(runs))
    launch(mounts, [f"{work_drive}:\\DOSRUN.EXE {work_drive}:\\JOBS {work_drive}:\\FAILED"],
           timeout, floppy_mounts, cycles)
    failed = os.path.join(work, "FAILED")
    if os.path.exists(failed):
        with open(failed, "rb") as f:
            raise RuntimeError("the runner failed: " + f.read().decode(errors="replace"))


def read_outcome(stdout: str, stderr: str, status: str) -> Outcome:
    """What a run left in its files on the host: its streams and its status (no standard
    error of its own where `stderr` is empty)."""
    def read(path: str) -> bytes:
        with open(path, "rb") as f:
            return f.read()
    if not os.path.exists(status):
        raise RuntimeError(f"no exit status in {status}: the run did not end")
    code, ticks = read(status).split()
    return Outcome(int(code), read(stdout), read(stderr) if stderr else b"", int(ticks))


class Gathering:
    """Runs the DOS programs of many tests in few launches of DOSBox. Each test goes in a
    thread of its own; a test that asks for runs waits until every test still going waits
    for runs too, and then all the runs asked for go in one launch, each test's in the
    order it asked, and every test goes on with what its runs left. The launches are thus
    as many as the longest chain of steps in one test whose runs need the runs before."""

    def __init__(self, launch_runs: Callable[[List[Run]], None]):
        self._launch_runs = launch_runs
        self._changed = threading.Condition()
        self._going = 0
        # Each a test's runs and then what became of them: True, or the launch's failure.
        self._asked: List[list] = []
        self.launches = 0
        self.runs = 0

    def run(self, runs: List[Run]) -> None:
        """From a test's thread: returns once `runs` have run; raises what failed their
        launch."""
        asked = [runs, None]
        with self._changed:
            self._asked.append(asked)
            self._changed.notify_all()
            self._changed.wait_for(lambda: asked[1] is not None)
        if asked[1] is not True:
            raise asked[1]

    def go(self, tests: List[Callable[[], None]]) -> None:
        """Runs each of `tests`, which must catch what they raise, to its end."""
        threads = [threading.Thread(target=self._test, args=(test,)) for test in tests]
        with self._changed:
            self._going = len(threads)
        for thread in threads:
            thread.start()
        with self._changed:
            while True:
                self._changed.wait_for(lambda: self._going == len(self._asked))
                if self._going == 0:
                    break
                asked, self._asked = self._asked, []
                self.launches += 1
                self.runs += sum(len(runs) for runs, _ in asked)
                outcome: object = True
                try:
                    self._launch_runs([run for runs, _ in asked for run in runs])
                except Exception as error:  # told to every test that waits on it
                    outcome = error
                for each in asked:
                    each[1] = outcome
                self._changed.notify_all()
        for thread in threads:
            thread.join()

    def run_test_case(self, test_case: Type[unittest.TestCase]) -> None:
        """Runs every test of `test_case` so, each with its setUp and tearDown, and makes
        each test method, when unittest runs it, tell what the test met: its skip, its
        failure or its error, with where it came from."""
        names = unittest.TestLoader().getTestCaseNames(test_case)
        met: Dict[str, BaseException] = {}

        def run_test(name: str) -> None:
            test = test_case(name)
            try:
                test.setUp()
                try:
                    getattr(test, name)()
                finally:
                    test.tearDown()
            except BaseException as error:  # told to unittest below
                met[name] = error

        self.go([lambda name=name: run_test(name) for name in names])

        def telling(name: str) -> Callable[[unittest.TestCase], None]:
            def tell(test: unittest.TestCase) -> None:
                if name in met:
                    raise met[name]
            tell.__doc__ = getattr(test_case, name).__doc__
            return tell

        for name in names:
            setattr(test_case, name, telling(name))

    def _test(self, test: Callable[[], None]) -> None:
        try:
            test()
        finally:
            with self._changed:
                self._going -= 1
                self._changed.notify_all()
