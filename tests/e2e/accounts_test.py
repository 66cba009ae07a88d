"""Several children, one computer: every account plays with its sound, and none sees an error box.

A family's computer has an account per child, a school's one per pupil.
Here two ordinary accounts play on one machine where root has played
before and left its sound in the shared /tmp: one child plays a round,
then the other; then both at once, each on a display of its own. The first
child logs in as a desktop does (a runtime folder and a session bus), the
second comes by `su` (neither). Each game writes its sound into a folder of
its own account's, plays it when pointed at a bug (SDL's disk driver
records what it plays), shows no error box at any tick of its start-up
timer, and ends by its exit picture with exit code 0.
"""

import os
import stat
import sys
import tempfile
from contextlib import ExitStack, contextmanager
from pathlib import Path

from tests.e2e import board
from tests.e2e.sound_test import Recording, hover
from tests.harness.cases import main
from tests.harness.checks import check
from tests.harness.session import Session
from tests.harness.user_account import UserAccount
from tests.harness.waiting import wait_for

# (name, whether the account comes by a desktop's login rather than by su)
CHILDREN = (("krampliki-anya", True), ("krampliki-vanya", False))
# Where root's game, or an older one, left its sound for everyone to trip on.
SHARED_SOUND = Path("/tmp/guk.wav")


@contextmanager
def sound_left_by_root(expected):
    """Root's guk.wav in /tmp, as an older game left it: readable by all, writable by root alone."""
    planted = not SHARED_SOUND.exists()
    if planted:
        SHARED_SOUND.write_bytes(expected)
        SHARED_SOUND.chmod(0o644)
    try:
        yield
    finally:
        if planted:
            SHARED_SOUND.unlink(missing_ok=True)


class ChildsGame:
    """One account's game on one screen, its sound recorded by SDL's disk driver."""

    def __init__(self, stack, case, session, account, expected):
        self.account = account
        self.expected = expected
        scratch = Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="krampliki-e2e-")))
        os.chown(scratch, account.uid, account.gid)
        self.recording = Recording(scratch / "audio.raw")
        self.game = stack.enter_context(board.Game(
            session, case, account=account,
            env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(self.recording.path)}))

    def started(self):
        """The scene, the sound copied into the account's own folder, and no box at the next ticks."""
        game = self.game
        game.wait_for_scene()
        sound = game.sound_file
        wait_for(lambda: sound.is_file() and sound.read_bytes() == self.expected, 5.0,
                 f"{self.account.name}'s game to copy its sound into {sound}")
        owner = sound.stat()
        check(owner.st_uid == self.account.uid and not owner.st_mode & (stat.S_IWGRP | stat.S_IWOTH),
              f"{sound} is not {self.account.name}'s own: uid {owner.st_uid}, mode {oct(owner.st_mode)}")
        # A failed copy shows its box a second after the start and again at every tick.
        game.expect_running(1.2)
        check(not game.error_boxes(), f"{self.account.name}'s game shows an error box")

    def plays_and_ends(self):
        """Pointing at a bug is heard; a bug placed; the exit picture ends the game."""
        game = self.game
        before = hover(game.session, game.layout, self.recording, 2)
        wait_for(lambda: self.recording.sound_after(before), 3.0, f"the sound of bug 2 in {self.account.name}'s game")
        game.place(3)
        check(not game.error_boxes(), f"{self.account.name}'s game shows an error box")
        exit_box = game.layout.exit_box
        game.session.click(exit_box.left + exit_box.width // 2, exit_box.top + exit_box.height // 2)
        game.expect_exit(0)


def accounts(stack, case):
    return [stack.enter_context(UserAccount(name, case.out_dir, login=login)) for name, login in CHILDREN]


def one_after_the_other(case):
    expected = (case.options.assets / "guk.wav").read_bytes()
    with ExitStack() as stack:
        stack.enter_context(sound_left_by_root(expected))
        for account in accounts(stack, case):
            with ExitStack() as turn:
                session = turn.enter_context(case.session(1366, 768))
                child = ChildsGame(turn, case, session, account, expected)
                child.started()
                child.plays_and_ends()


def both_at_once(case):
    expected = (case.options.assets / "guk.wav").read_bytes()
    with ExitStack() as stack:
        stack.enter_context(sound_left_by_root(expected))
        children = []
        for index, account in enumerate(accounts(stack, case)):
            # An X server of each child's own, its screenshots apart.
            session = stack.enter_context(Session(1366, 768, case.out_dir / f"screen-{index + 1}"))
            children.append(ChildsGame(stack, case, session, account, expected))
        for child in children:
            child.started()
        for child in children:
            child.plays_and_ends()


if __name__ == "__main__":
    sys.exit(main({
        "accounts_one_after_the_other": one_after_the_other,
        "accounts_both_at_once": both_at_once,
    }, board.add_arguments))
