"""The game on the desktops people have: GNOME's mutter, Plasma's kwin, and openbox with the tint2 panel.

A window manager decides where windows stand, which one is above, which one
gets the keyboard and what Alt+F4 does; a panel competes with a full-screen
window for the bottom of the screen. Each desktop gets the same two cases:
a whole game (the scene over the panel, a window opened over it and closed,
rounds ended with each key of the dialog) and Alt+F4.
"""

import sys

from tests.e2e import board, game_windows
from tests.e2e.board import Screen
from tests.e2e.scene_test import whole_scene
from tests.harness import desktop, x_windows
from tests.harness.cases import main
from tests.harness.checks import CheckFailed
from tests.harness.geometry import Box
from tests.harness.waiting import wait_for

WIDTH, HEIGHT = 1366, 768
# A point of the meadow that no control covers and that lies outside the
# dialog: where the pointer rests while the keys are pressed, so that only
# the window manager's focus can bring them to the dialog.
MEADOW = (150, 560)
# Another program's window opened over the middle of the game.
COVER_TITLE = "covering-window"
COVER_BOX = Box(300, 150, 700, 400)


def scene_over_desktop(session):
    covered = desktop.panel_covered(session)
    return lambda screen: board.all_of(whole_scene(screen), covered(screen.image))


def expect_full_screen_window(game, when="at the start"):
    """The game's one window covers the whole screen; returns its X window."""
    return game_windows.expect_one_window(game, game_windows.on_x, when).id


def open_and_close_another_window(game):
    """Another program's window stands over the game for a while; once it is gone the scene is whole again."""
    session = game.session
    cover = session.launch(["xmessage", "-name", COVER_TITLE, "-title", COVER_TITLE,
                            "-geometry", f"{COVER_BOX.width}x{COVER_BOX.height}+{COVER_BOX.left}+{COVER_BOX.top}",
                            "A window of another program"], name="xmessage")
    wait_for(lambda: x_windows.one_visible_window(session, COVER_TITLE), what="the covering window to be shown")
    game.wait_until(lambda screen: True if screen.flower() is not True else "the flower still shows whole",
                    "covered-by-another-window")
    cover.stop()
    game.wait_until(scene_over_desktop(session), "uncovered-scene-whole")


def expect_dialog_in_the_one_window(game):
    """The dialog shows inside the game's one window, which keeps the whole screen and the keyboard.

    Where it is drawn, centred, the screenshot of play_round has seen.
    """
    session = game.session
    window = expect_full_screen_window(game, "with the dialog up")

    def has_keyboard():
        return x_windows.active_window(session) == window and x_windows.keyboard_focus(session) == window
    try:
        wait_for(has_keyboard, 3.0, "the game's window to keep the keyboard")
    except CheckFailed:
        raise CheckFailed(f"the game's window {window:#x} has not the keyboard: the active window is "
                          f"{x_windows.active_window(session)}, the focus is on {x_windows.keyboard_focus(session)}")


def round_to_dialog(game):
    game.play_round()
    expect_dialog_in_the_one_window(game)
    # Away from the dialog: the keys must reach it through the focus alone.
    game.session.move(*MEADOW)


def whole_game(kind):
    def run(case):
        with case.session(WIDTH, HEIGHT, desktop.DESKTOPS[kind]) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            game.wait_until(scene_over_desktop(session), "scene-over-the-desktop")
            expect_full_screen_window(game)
            open_and_close_another_window(game)
            game.wait_for_tables()

            round_to_dialog(game)
            session.key("Escape")
            game.expect_running(1.0)
            game.wait_until(Screen.dialog, "escape-does-nothing")
            session.key("space")
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "space-plays-again")

            round_to_dialog(game)
            session.key("Return")
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "enter-plays-again")

            round_to_dialog(game)
            # Tab moves the focus from "Играть еще раз" to "Закончить".
            session.key("Tab", "Return")
            game.expect_exit(0)
    return run


def keyboard_taken_with_the_dialog_up(kind):
    """Alt+Tab while the dialog is up: the game is one window, so the keyboard stays with it and the dialog."""
    def run(case):
        with case.session(WIDTH, HEIGHT, desktop.DESKTOPS[kind]) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            expect_full_screen_window(game)
            game.wait_for_tables()
            round_to_dialog(game)
            session.key("alt+Tab")
            expect_dialog_in_the_one_window(game)
            session.key("Return")
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "enter-plays-again")
    return run


def alt_f4(kind):
    def run(case):
        with case.session(WIDTH, HEIGHT, desktop.DESKTOPS[kind]) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            main_window = expect_full_screen_window(game)
            wait_for(lambda: x_windows.active_window(session) == main_window, 3.0,
                     "the window manager to make the game's window active")
            game.wait_for_tables()
            # The window manager takes Alt+F4 and asks the window to close.
            session.key("alt+F4")
            game.expect_exit(0)
    return run


if __name__ == "__main__":
    cases = {}
    for kind in desktop.DESKTOPS:
        cases[f"desktop_{kind}_whole_game"] = whole_game(kind)
        cases[f"desktop_{kind}_alt_f4"] = alt_f4(kind)
        cases[f"desktop_{kind}_keyboard_taken_with_the_dialog_up"] = keyboard_taken_with_the_dialog_up(kind)
    sys.exit(main(cases, board.add_arguments))
