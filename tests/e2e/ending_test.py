"""The game ended from outside while its error box is up: by a log-out's SIGTERM, by Ctrl+C, by kill -9.

SDL 2 shows the error box under X11 from a process of its own; SDL 3 (under
sdl2-compat) shows it from the game's. Whatever ends the game, nothing of it
may stay behind: no box on the screen, no process. SIGTERM and SIGINT end it with exit code 0, as they do when no box
is up.
"""

import os
import signal
import sys
import tempfile
from pathlib import Path

from tests.e2e import board
from tests.harness.cases import main
from tests.harness.checks import CheckFailed
from tests.harness.waiting import wait_for


def _stat(pid):
    """(state, parent) of a process, or None when there is none."""
    try:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return fields[0], int(fields[1])


def children_of(pid):
    return [int(entry) for entry in os.listdir("/proc") if entry.isdigit() and (_stat(entry) or ("", 0))[1] == pid]


def alive(pid):
    # One that has ended and waits only to be reaped is gone too.
    stat = _stat(pid)
    return stat is not None and stat[0] != "Z"


def ended_with_box_up(sig, code):
    def run(case):
        with tempfile.TemporaryDirectory(prefix="krampliki-e2e-") as scratch, case.session(1366, 768) as session:
            # A folder where the sound file should go: its copy fails and the box comes up.
            (Path(scratch) / "guk.wav").mkdir()
            with board.Game(session, case, env=board.game_env(scratch)) as game:
                boxes = game.error_boxes
                wait_for(boxes, what="the error box")
                helpers = children_of(game.program.pid)
                os.kill(game.program.pid, sig)
                if code is not None:
                    game.expect_exit(code, timeout=2.0)
                try:
                    wait_for(lambda: not any(alive(pid) for pid in helpers)
                             and not boxes(), 2.0, "the box to go")
                except CheckFailed:
                    raise CheckFailed(f"after {signal.Signals(sig).name} the box's processes "
                                      f"{[pid for pid in helpers if alive(pid)]} still run") from None
    return run


if __name__ == "__main__":
    sys.exit(main({
        "ending_sigterm_with_error_box": ended_with_box_up(signal.SIGTERM, 0),
        "ending_sigint_with_error_box": ended_with_box_up(signal.SIGINT, 0),
        "ending_kill_with_error_box": ended_with_box_up(signal.SIGKILL, None),
    }, board.add_arguments))
