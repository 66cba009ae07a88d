"""Whole rounds as a child plays them, the end-of-round dialog, and the exit picture."""

import sys

from tests.e2e import board
from tests.e2e.board import FINISH_BUTTON, PLAY_AGAIN_BUTTON, Screen
from tests.harness.cases import main

# A point of the meadow that no control covers, at both screen sizes.
MEADOW = (150, 560)


def exit_click(case):
    """A click on the exit picture ends the program at once."""
    with case.session(1366, 768) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        exit_box = game.layout.exit_box
        session.click(exit_box.left + 100, exit_box.top + 50)
        game.expect_exit(0)


def exit_press_released_elsewhere(case):
    """Pressing the exit picture and letting go off it is no click: the game goes on."""
    with case.session(1366, 768) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        exit_box = game.layout.exit_box
        session.drag((exit_box.left + 100, exit_box.top + 50), MEADOW, steps=5)
        game.expect_running(1.0)
        game.wait_until(Screen.bugs_home, "still-playing")
        # The same picture still answers a real click.
        session.click(exit_box.left + 100, exit_box.top + 50)
        game.expect_exit(0)


def play_again_then_finish(case):
    with case.session(1366, 768) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.play_round()
        # Every bug on its slot, no marker left, the dialog over the whole scene:
        # the very pixels the game composes on the headless back-end.
        game.wait_until_exactly("dialog", "dialog-exactly")

        game.press_dialog_button(PLAY_AGAIN_BUTTON)
        game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()),
                        "new-round-bugs-home-markers-hidden")
        game.wait_until_exactly("new-round", "new-round-exactly")
        game.expect_pointer_free("after the dialog closed")

        # Picking a bug up shows the markers again while it is carried; out
        # on the meadow, clear of them all, it goes home when let go.
        game.hold_over(3, MEADOW, "carried-to-the-meadow")
        session.release()
        game.wait_until(lambda s: board.all_of(s.bugs_home(), s.markers_hidden()), "meadow-drop-goes-home")
        game.expect_pointer_free("after a carry ended")

        # Another bug's slot is no place for it either.
        game.hold_over(1, game.layout.slot_centre(2), "carried-to-slot-2")
        session.release()
        game.wait_until(lambda s: board.all_of(s.bugs_home(), s.markers_hidden()), "wrong-slot-goes-home")

        game.play_round()
        game.press_dialog_button(FINISH_BUTTON)
        game.expect_exit(0)


def dialog_enter_plays_again(case):
    """The dialog opens with "Играть еще раз" focused, so Enter starts a new round.

    The keyboard goes back to the game when the dialog closes, also with no
    window manager to hand it back: Alt+F4 then ends the game.
    """
    with case.session(1920, 1080) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.play_round()
        session.key("Return")
        game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "enter-new-round")
        game.expect_running(0.5)
        session.key("alt+F4")
        game.expect_exit(0)


def dialog_alt_f4_finishes(case):
    """Closing the dialog counts as "Закончить"."""
    with case.session(1366, 768) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        game.wait_for_tables()
        game.play_round()
        session.key("alt+F4")
        game.expect_exit(0)


if __name__ == "__main__":
    sys.exit(main({
        "exit_click": exit_click,
        "exit_press_released_elsewhere": exit_press_released_elsewhere,
        "play_again_then_finish": play_again_then_finish,
        "dialog_enter_plays_again": dialog_enter_plays_again,
        "dialog_alt_f4_finishes": dialog_alt_f4_finishes,
    }, board.add_arguments))
