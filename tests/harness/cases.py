"""Runs the one named case of an end-to-end script that its command line asks for.

A case gets a Case: how to start the program under test (the Linux binary
directly, or a Windows .exe through a launcher such as wine), as whom (root,
or with --as-user an ordinary account in a session of its own), where to
keep what it saw, and the script's own options; it opens Sessions with it.
"""

import argparse
import signal
import sys
import time
import traceback
from contextlib import ExitStack
from dataclasses import dataclass
from pathlib import Path

from tests.harness.checks import CheckFailed
from tests.harness.session import Session
from tests.harness.user_account import UserAccount


@dataclass
class Case:
    """What one case needs to know: how to start the program and where to keep what it saw."""

    command: list
    out_dir: Path
    options: argparse.Namespace
    # The ordinary account the program runs as, in its session; None: as whoever runs the case.
    account: UserAccount = None

    def session(self, width, height, desktop=None, monitors=(), screen=None):
        return Session(width, height, self.out_dir, desktop, monitors, screen)


def exit_cleanly_on_sigterm(case):
    """Turns a SIGTERM during `case` into an exit that runs the clean-up.

    The servers and programs run in sessions of their own, so a test runner
    stopping this script (a timeout) would otherwise leave them behind.
    """
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"stopped by SIGTERM during {case}"))


def main(cases, add_arguments=None):
    """Runs the case named on the command line; exit code 0 when it passes, 1 when it fails.

    `cases` maps a case name to a function taking a Case. `--launcher` puts a
    command such as `wine` in front of the program, so the same cases can drive
    a Windows build.
    """
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--program", required=True, type=Path, help="the program under test")
    parser.add_argument("--launcher", action="append", default=[],
                        help="a word to put before the program (repeatable), e.g. wine")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    parser.add_argument("--as-user", metavar="NAME",
                        help="run the program as this ordinary account (made when missing), in a login "
                             "session of its own: a runtime folder and a session bus")
    parser.add_argument("--without-runtime-dir", action="store_true",
                        help="with --as-user: the session su gives, without a runtime folder or bus")
    if add_arguments:
        add_arguments(parser)
    options = parser.parse_args()
    exit_cleanly_on_sigterm(options.case)
    case = Case([*options.launcher, str(options.program.resolve())], options.out / options.case, options)
    # Only this run's screenshots, so none from an earlier run is mistaken for it.
    case.out_dir.mkdir(parents=True, exist_ok=True)
    for old in case.out_dir.glob("*.png"):
        old.unlink()
    started = time.monotonic()
    try:
        with ExitStack() as stack:
            if options.as_user:
                case.account = stack.enter_context(
                    UserAccount(options.as_user, case.out_dir, login=not options.without_runtime_dir))
            cases[options.case](case)
    except CheckFailed as failure:
        print(f"FAILED {options.case}: {failure}", file=sys.stderr)
        print(f"screenshots and logs: {case.out_dir}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        print(f"screenshots and logs: {case.out_dir}", file=sys.stderr)
        return 1
    print(f"passed {options.case} in {time.monotonic() - started:.1f} s")
    return 0
