"""A finger plays as the mouse does: whole rounds, a second finger meanwhile, the dialog and the exit picture, the sound.

The game runs on Xorg with a real touch screen (tests/harness/touch_screen.py): the
server's touch events reach SDL as a touch monitor's or the Raspberry Pi's
7-inch display's do, and SDL makes its finger and mouse events of them.
Each bug is taken where it shows most on the screenshot, as a child's
finger finds it.
"""

import sys

from tests.e2e import board
from tests.e2e.board import FINISH_BUTTON, PLAY_AGAIN_BUTTON, Screen, all_of
from tests.e2e.sound_test import SoundFile, game_on_a_sound_server, recorded_from, sound_opening_after
from tests.harness.cases import main
from tests.harness.checks import CheckFailed, check
from tests.harness.geometry import Box
from tests.harness.touch_screen import TouchScreen

# Touch monitors, a netbook's screen, the Raspberry Pi's 7-inch display.
ROUND_SIZES = ((1366, 768), (1024, 600), (800, 480))
# At 1366 x 768: the first finger holds a bug up on the meadow left of the
# flower and moves it a little, clear of the markers; the second comes down
# below, clear of every control.
HOLD = (150, 200)
ELSEWHERE = (260, 300)
PALM = (150, 560)


def touch_session(case, width, height):
    return case.session(width, height, screen=TouchScreen(width, height, case.out_dir / "xorg.log"))


def grip_seen(game, bug):
    """Where a finger takes bug `bug` at home, found on a screenshot (see Screen.bug_grip)."""
    image = game.session.screenshot()
    point = Screen(image, game.layout, game.pictures).bug_grip(bug)
    if point is None:
        path = game.session.save(image, f"bug{bug}-not-seen")
        raise CheckFailed(f"no part of bug {bug} shows at its home {game.layout.home_box(bug)} (screenshot {path})")
    return point


class FingerGame(board.Game):
    """The game played by finger: the session's pointer is the first finger."""

    def grip(self, bug):
        return grip_seen(self, bug)


def round_by_finger(width, height):
    """Every bug taken where it shows, dragged onto its slot and let go; "Закончить" tapped ends the game."""
    def run(case):
        with touch_session(case, width, height) as session, FingerGame(session, case) as game:
            game.wait_for_scene()
            game.wait_for_tables()
            game.play_round()
            game.press_dialog_button(FINISH_BUTTON)
            game.expect_exit(0)
    return run


def carried_at(screen, bug, point):
    """True, or why not: bug `bug` is still carried, hanging from `point`, the markers shown."""
    hanging = Box(point[0] - board.BUG_WIDTH // 2, point[1] - board.BUG_HEIGHT // 2,
                  board.BUG_WIDTH, board.BUG_HEIGHT).grown(16)
    return all_of(screen.bug_hanging_at(bug, point), screen.bug_gone(bug, screen.layout.home(bug)),
                  screen.markers_shown(clear_of=hanging))


def second_finger_meanwhile(case):
    """A second finger down and up on the meadow during a carry: the bug stays with the first, nothing drops."""
    bug = 3
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.hold_over(bug, HOLD, "carried-by-the-first-finger")
        fingers = session.input

        # The first finger moves after each step of the second, so the game
        # has seen that step when the bug is seen to follow.
        fingers.finger_down(1, *PALM)
        session.move(*ELSEWHERE)
        game.wait_until(lambda screen: carried_at(screen, bug, ELSEWHERE), "second-finger-down")
        fingers.finger_move(1, PALM[0] + 30, PALM[1] - 10)
        fingers.finger_up(1)
        session.move(*HOLD)
        game.wait_until(lambda screen: carried_at(screen, bug, HOLD), "second-finger-up")

        # The first finger goes on to the slot and lets go there.
        slot = game.layout.slot_centre(bug)
        for step in range(1, 9):
            session.move(HOLD[0] + (slot[0] - HOLD[0]) * step // 8, HOLD[1] + (slot[1] - HOLD[1]) * step // 8)
        session.release()
        game.wait_until(lambda screen: all_of(screen.bug_at(bug, game.layout.slot_place(bug)), screen.markers_hidden()),
                        "dropped-by-the-first-finger")
        game.expect_pointer_free("after the carry")


def dialog_and_exit_picture_by_finger(case):
    """"Играть еще раз" tapped starts a new round; the exit picture tapped ends the game with exit code 0."""
    with touch_session(case, 1366, 768) as session, FingerGame(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.play_round()
        game.press_dialog_button(PLAY_AGAIN_BUTTON)
        game.wait_until(lambda s: all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()), "new-round")
        game.expect_pointer_free("after the dialog closed")
        exit_box = game.layout.exit_box
        session.input.tap(exit_box.left + exit_box.width // 2, exit_box.top + exit_box.height // 2)
        game.expect_exit(0)


def sound_when_a_finger_presses_a_bug(case):
    """A finger coming down on a bug plays the bug sound, whole, at the sound server's sink."""
    sound = SoundFile(case.options.assets / "guk.wav")
    bug = 2
    with game_on_a_sound_server(case, screen=TouchScreen(1366, 768, case.out_dir / "xorg.log")) as \
            (session, server, game):
        grip = grip_seen(game, bug)
        before = server.recording_size()
        session.input.finger_down(0, *grip)
        opened = sound_opening_after(server, sound, before, f"the sound of bug {bug} at the sink")
        check(recorded_from(server, opened, sound.seconds + 0.5).startswith(sound.heard),
              f"a finger resting on bug {bug} did not play the whole sound, sample for sample")
        session.input.finger_up(0)


if __name__ == "__main__":
    sys.exit(main({
        **{f"touch_round_{width}x{height}": round_by_finger(width, height) for width, height in ROUND_SIZES},
        "touch_second_finger_meanwhile": second_finger_meanwhile,
        "touch_dialog_and_exit_picture": dialog_and_exit_picture_by_finger,
        "touch_sound_on_press": sound_when_a_finger_presses_a_bug,
    }, board.add_arguments))
