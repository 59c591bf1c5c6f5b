"""Runs DOS programs in DOSBox, headless, many in one launch: the project's runner
(DOSRUN.EXE, built beside the programs) points each program's standard streams at files
and keeps its exit status, which DOSBox itself never gives back, in a file too.

A launch takes DOSBox a second or so: the end-to-end suites hand it every case of their
table at once, scripts/dos-run one program."""

import dataclasses
import os
import shutil
import subprocess
import tempfile
from typing import Dict, List, Optional

# Headless: SDL's dummy drivers, no sound, the CPU as fast as the host lets it run.
CONFIGURATION = """[sdl]
output=surface
[render]
frameskip=0
[cpu]
core=auto
cycles=max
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
                      run.stdout.encode(), run.stderr.encode(), run.status.encode(), run.tail):
            assert len(field) < 256, field
            out += bytes([len(field)]) + field
    return out


def launch(mounts: Dict[str, str], commands: List[str], timeout: float = 600,
           floppy_mounts: Optional[Dict[str, str]] = None) -> None:
    """Starts DOSBox with each host folder of `mounts` as its drive, each FAT floppy image
    of `floppy_mounts` as its drive, runs `commands` in its shell on drive C and ends. DOSBox
    keeps its own files (its configuration, its home) in a folder of this launch's, which
    goes with it."""
    dosbox = dosbox_path()
    scratch = tempfile.mkdtemp(prefix="asc2grp-dosbox-")
    try:
        configuration = os.path.join(scratch, "dosbox.conf")
        with open(configuration, "w") as f:
            f.write(CONFIGURATION)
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


def run_batch(runner: str, mounts: Dict[str, str], work: str, work_drive: str, runs: List[Run],
              timeout: float = 600, floppy_mounts: Optional[Dict[str, str]] = None) -> None:
    """Runs `runs` through the runner in one launch. `work` is the host folder mounted as
    `work_drive`, where the job file goes: the runs' own files are the caller's."""
    shutil.copy(runner, os.path.join(work, "DOSRUN.EXE"))
    with open(os.path.join(work, "JOBS"), "wb") as f:
        f.write(jobs_bytes(runs))
    launch(mounts, [f"{work_drive}:\\DOSRUN.EXE {work_drive}:\\JOBS {work_drive}:\\FAILED"],
           timeout, floppy_mounts)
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
    return Outcome(int(read(status)), read(stdout), read(stderr) if stderr else b"")
