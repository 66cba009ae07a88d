"""Mashes the real Linux program under openbox for a long while and prints its memory and processor time.

    python3 -m tools.bench.mashing_soak [--minutes 10] [--seed N] [--program build/linux/krampliki]

from the repository's root, where the harness's package (tests/harness) is found.

The same child as the end-to-end soak (tests/e2e/mashing.py), for longer and
outside CI: every 30 s a line with the time, the acts so far, the resident
memory (VmRSS) and the processor time used (utime + stime). A game ended
through the dialog's "Закончить" is started again and counted; one that
ended anywhere else fails the run. Needs
tools/install-deps.sh desktops and a built program.
"""

import argparse
import os
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

from tests.e2e import board
from tests.e2e.mashing import Masher, screen_way_out
from tests.harness import desktop
from tests.harness.session import Session

REPORT_EVERY = 30.0


def figures(pid):
    status = Path(f"/proc/{pid}/status").read_text()
    rss = next(int(line.split()[1]) for line in status.splitlines() if line.startswith("VmRSS:"))
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return rss, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--program", type=Path, default=ROOT / "build" / "linux" / "krampliki")
    options = parser.parse_args()
    layout = board.LAYOUTS[(1366, 768)]
    with tempfile.TemporaryDirectory(prefix="krampliki-soak-") as scratch, \
            Session(layout.width, layout.height, Path(scratch), desktop.DESKTOPS["openbox"]) as session:
        masher = Masher(session, layout, options.seed,
                        screen_way_out(session, layout, board.Pictures(ROOT / "assets")))
        started = time.monotonic()
        deadline = started + options.minutes * 60
        starts = 0
        print("seconds  acts  starts  rss_kB  cpu_s", flush=True)
        while time.monotonic() < deadline:
            starts += 1
            game = session.launch([str(options.program.resolve())], env=board.game_env(scratch), name="krampliki")
            session.wait_for_first_frame(game)
            while game.running() and time.monotonic() < deadline:
                masher.run(min(REPORT_EVERY, deadline - time.monotonic()), game.running)
                if game.running():
                    rss, cpu = figures(game.pid)
                    print(f"{time.monotonic() - started:7.0f}  {masher.acts:5d}  {starts:6d}  {rss:6d}  {cpu:5.1f}",
                          flush=True)
            if game.running():
                game.stop()
            elif masher.ended_through is None:
                print(f"the game ended after {masher.acts} acts, none of them a way out it offered:\n"
                      f"{game.output()[-2000:]}", file=sys.stderr)
                return 1
            elif game.wait_exit(5) != 0:
                print(f"the game ended with {game.wait_exit(0)}:\n{game.output()[-2000:]}", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
