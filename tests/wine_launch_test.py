#!/usr/bin/env python3
"""wine_launch's rule, with a stand-in for scripts/wine-run: a shell script that behaves as
each case says on its first and on its later runs, counting them in a file."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import wine_launch

WINE_ERROR = "0124:err:module:import_dll Library USER32.dll not found\n"
# What wine says, before any thread is made, when the fixed place of the data it shares
# with the server is taken (STATUS_CONFLICTING_ADDRESSES), as happens now and then.
WINE_EARLY_ERROR = ("err:virtual:virtual_alloc_first_teb wine: failed to map the shared user "
                    "data: c0000018\\n")


class Run(unittest.TestCase):
    def setUp(self) -> None:
        self.folder = tempfile.mkdtemp(prefix="wine-launch-test-")

    def tearDown(self) -> None:
        shutil.rmtree(self.folder, ignore_errors=True)

    def stand_in(self, first: str, later: str) -> list:
        """A launcher that runs the shell command `first` the first time, `later` after."""
        script = os.path.join(self.folder, "wine-run")
        with open(script, "w") as f:
            f.write('count=$(cat "$0.count" 2>/dev/null || echo 0)\n'
                    'echo $((count + 1)) > "$0.count"\n'
                    f'if [ "$count" = 0 ]; then {first}; else {later}; fi\n')
        return ["sh", script, "program.exe"]

    def runs(self) -> int:
        with open(os.path.join(self.folder, "wine-run.count")) as f:
            return int(f.read())

    def test_only_a_launch_that_wrote_nothing_and_failed_runs_once_more(self) -> None:
        cases = [
            # first run, later runs, what the caller gets, how many runs
            ("exit 1", "echo ran; exit 0", (0, b"ran\n", b""), 2),
            (f"printf '{WINE_ERROR}' >&2; exit 1", "echo ran", (0, b"ran\n", b""), 2),
            (f"printf '{WINE_EARLY_ERROR}' >&2; exit 1", "echo ran", (0, b"ran\n", b""), 2),
            ("exit 1", "exit 1", (1, b"", b""), 2),
            ("echo -n x; exit 1", "echo ran", (1, b"x", b""), 1),
            ("echo -n x >&2; exit 3", "echo ran", (3, b"", b"x"), 1),
            ("exit 5", "echo ran", (5, b"", b""), 1),
            ("exit 0", "echo ran", (0, b"", b""), 1),
            (f"echo out; printf '{WINE_ERROR}' >&2; echo err >&2; exit 2", "echo ran",
             (2, b"out\n", b"err\n"), 1),
        ]
        for first, later, expected, runs in cases:
            with self.subTest(first=first):
                self.tearDown()
                self.setUp()
                result = wine_launch.run(self.stand_in(first, later), capture_output=True)
                self.assertEqual((result.returncode, result.stdout, result.stderr), expected)
                self.assertEqual(self.runs(), runs)

    def test_one_stream_for_both_is_captured_too(self) -> None:
        """Standard error into standard output's pipe: wine's messages leave the one stream,
        the program's bytes stay in their order, and a launch that wrote nothing and failed
        runs once more."""
        for first, later, expected, runs in [
                ("exit 1", "echo ran; exit 0", (0, b"ran\n"), 2),
                (f"echo out; printf '{WINE_ERROR}' >&2; echo err >&2; echo more; exit 2",
                 "echo ran", (2, b"out\nerr\nmore\n"), 1)]:
            with self.subTest(first=first):
                self.tearDown()
                self.setUp()
                result = wine_launch.run(self.stand_in(first, later), stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (*expected, None))
                self.assertEqual(self.runs(), runs)

    def test_a_launch_whose_output_is_not_captured_runs_once(self) -> None:
        with open(os.devnull, "wb") as nowhere:
            result = wine_launch.run(self.stand_in("exit 1", "exit 0"), stdout=nowhere,
                                     stderr=subprocess.PIPE)
        self.assertEqual((result.returncode, self.runs()), (1, 1))

    def test_as_the_runner_of_the_unit_tests(self) -> None:
        """Standard input goes through; standard output, then standard error, come back."""
        command = self.stand_in("exit 1", "cat; echo err >&2; exit 4")
        result = subprocess.run([sys.executable, "-B", wine_launch.__file__, *command],
                                input=b"typed\n", capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout), (4, b"typed\n"))
        self.assertTrue(result.stderr.endswith(b"err\n"), result.stderr)
        self.assertIn(b"before it wrote a byte, and said nothing: running it once more",
                      result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
