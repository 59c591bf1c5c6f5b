#!/usr/bin/env python3
"""Launches of the Windows programs under wine whose output the suites capture.

Now and then wine ends a launch with status 1 before the program has run at all: where the
fixed place of the data it shares with its server is already taken in the new process
("wine: failed to map the shared user data: c0000018", a message that WINEDEBUG=-all
keeps quiet), it gives up without a byte on either stream. asc2grp.exe, grpview.exe and
the unit tests never do that: each writes what went wrong before it ends with 1. So a
launch whose standard output and standard error are both captured, that ends with 1 and
wrote nothing, is wine's: it is said on standard error, with the messages wine gave (its
critical errors are asked for and kept apart from the program's own), and run once more.
A launch that wrote a byte is never run again, nor one that ended otherwise: a program
that crashes says nothing either, and ends with the crash's own status. A launch whose
standard error goes into its standard output's pipe (stderr=subprocess.STDOUT) is captured
as well: wine's messages are then taken out of the one stream.

As a program: wine_launch.py WINE-RUN PROGRAM [ARGUMENTS] runs PROGRAM so, passing on its
standard input, writing its standard output and then its standard error, and ending with
its status: what ctest runs for each unit test.
"""

import os
import re
import subprocess
import sys

# What wine writes of its own: a thread number (none before the first thread is made), a
# class and a channel, then the message: "err:virtual:virtual_alloc_first_teb wine: ...".
WINE_MESSAGE = re.compile(rb"^(?:[0-9a-f]{4}:)?(?:err|fixme|warn|trace):[^\n]*\n?",
                          re.MULTILINE)


def run(command, **options) -> subprocess.CompletedProcess:
    """subprocess.run for `command`, a launch through scripts/wine-run, with the rule above
    where both streams are captured. Wine's own messages never reach the result."""
    one_stream = options.get("stderr") == subprocess.STDOUT
    captured = options.get("capture_output") or (
        options.get("stdout") == subprocess.PIPE
        and options.get("stderr") in (subprocess.PIPE, subprocess.STDOUT))
    if not captured:
        return subprocess.run(command, **options)
    check = options.pop("check", False)
    environment = dict(options.pop("env", None) or os.environ)
    # Wine's critical errors alone: its default adds its notes on what it lacks (fixme).
    environment["ASC2GRP_WINEDEBUG"] = "-all,err+all"
    launched = " ".join(os.path.basename(part) for part in command[1:])
    for attempt in (1, 2):
        result = subprocess.run(command, env=environment, **options)
        said = result.stdout if one_stream else result.stderr
        wine_said = b"".join(m.group(0) for m in WINE_MESSAGE.finditer(said))
        if one_stream:
            result.stdout = WINE_MESSAGE.sub(b"", result.stdout)
        else:
            result.stderr = WINE_MESSAGE.sub(b"", result.stderr)
        if wine_said:
            sys.stderr.write(f"wine_launch: wine said, running {launched}:\n"
                             + wine_said.decode(errors="replace"))
        silent = result.returncode == 1 and not result.stdout and not result.stderr
        if not silent or attempt == 2:
            break
        sys.stderr.write(f"wine_launch: wine ended {launched} with status {result.returncode} "
                         f"before it wrote a byte{'' if wine_said else ', and said nothing'}: "
                         "running it once more\n")
        sys.stderr.flush()
    if check:
        result.check_returncode()
    return result


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    # Standard input goes to the program as it is: a launch that wine ended before the
    # program ran has read none of it.
    done = run(sys.argv[1:], capture_output=True)
    sys.stdout.buffer.write(done.stdout)
    sys.stdout.flush()
    sys.stderr.buffer.write(done.stderr)
    sys.stderr.flush()
    sys.exit(done.returncode if done.returncode >= 0 else 128 - done.returncode)
