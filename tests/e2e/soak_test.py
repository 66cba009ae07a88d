"""A minute of mashing on the real program under openbox, then a normal round.

What the seeded soak on the headless back-end cannot reach: SDL's and X11's
paths under stray buttons, the wheel, keys, Alt+Tab and focus changes, with
the dialog up now and then. Afterwards the game still runs (or ended right after
an act that took "Закончить" with the dialog up, and was started again), every bug is at home or on its own slot,
its memory has not grown, it has printed nothing, and a whole round plays.
"""

import os
import sys
from pathlib import Path

from tests.e2e import board
from tests.e2e.mashing import Masher, screen_way_out
from tests.harness import desktop
from tests.harness.cases import main
from tests.harness.checks import check

SEED = 20261215
MASHING_SECONDS = 60.0
WIDTH, HEIGHT = 1366, 768
# A point of the meadow that no control covers, outside the dialog.
MEADOW = (150, 560)
# The resident memory may grow this much over the mashing: pictures and
# fonts are all made at start, so anything more is a leak.
RSS_GROWTH_LIMIT_KB = 6 * 1024
# The sanitizer test preset sets these for the program.
SANITIZED = "ASAN_OPTIONS" in os.environ


def resident_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def each_bug_home_or_on_its_slot(screen):
    return board.all_of(*(True if screen.bug_at(bug, screen.layout.home(bug)) is True
                          else screen.bug_at(bug, screen.layout.slot_place(bug)) for bug in board.BUGS))


def mashing(case):
    with case.session(WIDTH, HEIGHT, desktop.DESKTOPS["openbox"]) as session:
        layout = board.LAYOUTS[(WIDTH, HEIGHT)]
        way_out = screen_way_out(session, layout, board.Pictures(case.options.assets))
        masher = Masher(session, layout, SEED, way_out)
        left, starts = MASHING_SECONDS, 0
        while True:
            starts += 1
            with board.Game(session, case) as game:
                game.wait_for_scene()
                game.wait_for_tables()
                rss_before = resident_kb(game.program.pid)
                left = masher.run(left, game.program.running)
                if left > 0:
                    # Only the dialog's "Закончить" may have ended it, a key or a click on it.
                    check(masher.ended_through is not None,
                          f"the game ended after {masher.acts} acts, none of them a way out it offered:\n"
                          f"{game.program.output()[-2000:]}")
                    print(f"ended through {masher.ended_through}")
                    game.expect_exit(0)
                    continue
                check(game.program.running(), f"the game ended:\n{game.program.output()[-2000:]}")
                # A round the mashing finished leaves the dialog up: play again.
                session.move(*MEADOW)
                after = game.wait_until(lambda screen: True, "after-mashing")
                if board.Screen(after, game.layout, game.pictures).dialog() is True:
                    session.key("Return")
                game.wait_until(each_bug_home_or_on_its_slot, "bugs-home-or-on-their-slots")
                growth = resident_kb(game.program.pid) - rss_before
                # A sanitizer build holds freed memory back on purpose; growth is judged in the plain build.
                check(growth <= RSS_GROWTH_LIMIT_KB or SANITIZED,
                      f"the game's memory grew by {growth} kB while mashed")
                check(game.program.output() == "", f"the game printed:\n{game.program.output()[-2000:]}")
                print(f"{masher.acts} acts in {MASHING_SECONDS:.0f} s, {starts} start(s), "
                      f"resident memory {rss_before} -> {rss_before + growth} kB")

                # A normal round from where the mashing left the bugs, then Alt+F4.
                screen = board.Screen(session.screenshot(), game.layout, game.pictures)
                at_home = [bug for bug in board.BUGS if screen.bug_at(bug, game.layout.home(bug)) is True]
                *first, last = at_home or [None]
                for bug in first:
                    game.place(bug)
                if last is not None:
                    game.carry(last, game.layout.slot_centre(last))
                game.wait_until(board.Screen.dialog, "dialog-after-mashing")
                session.key("Return")
                game.wait_until(board.Screen.bugs_home, "new-round-after-mashing")
                session.key("alt+F4")
                game.expect_exit(0)
                return


if __name__ == "__main__":
    sys.exit(main({"soak_openbox_mashing": mashing}, board.add_arguments))
