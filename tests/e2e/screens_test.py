"""The screens families have: a short netbook screen, a resolution changed while the game runs, two monitors.

Each case holds the real program's screen against the very pixels the same
game composes on the headless back-end at that size, and plays on it.
"""

import sys

from tests.e2e import board
from tests.e2e.board import LAYOUTS, PLAY_AGAIN_BUTTON, Screen
from tests.harness import desktop, x_windows
from tests.harness.cases import main
from tests.harness.geometry import Box
from tests.harness.wayland_screen import MutterWayland

# One wide X screen split into two monitors, as some drivers and remote
# desktops present two screens: the game belongs on the first.
TWO_MONITORS = (("LEFT", "1920/508x1080/286+0+0", "screen"), ("RIGHT", "1280/339x1024/271+1920+0", "none"))


def click_exit(game):
    exit_box = game.layout.exit_box
    game.session.click(exit_box.left + 100, exit_box.top + 50)
    game.expect_exit(0)


def short_screen_round(width, height):
    """A short screen: the scene exactly, every bug picked up by what shows of it, a whole round plays."""
    def run(case):
        with case.session(width, height) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            game.wait_until_exactly("scene", "scene-exactly")
            game.wait_for_tables()
            game.play_round()
            game.wait_until_exactly("dialog", "dialog-exactly")
            game.press_dialog_button(PLAY_AGAIN_BUTTON)
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home(), s.markers_hidden()), "new-round")
            click_exit(game)
    return run


def switch_screen(game, width, height):
    """Switches the screen's resolution and waits for the game's window to cover the new screen."""
    game.session.switch_screen_size(width, height)
    game.layout = LAYOUTS[(width, height)]
    x_windows.wait_until_covers(game.session, board.MAIN_TITLE, Box(0, 0, width, height))


def window_manager(kind):
    """The desktop `kind` names; None for the bare X server, where the game alone fits its window."""
    return desktop.DESKTOPS[kind] if kind else None


def resolution_change(kind):
    """The resolution changes while the game runs; the game follows it, a round goes on.

    `kind` names the window manager; None runs the game on the bare X server,
    as a kiosk does, where only RandR's notices tell the game of the change.
    """
    def run(case):
        with case.session(1920, 1080, window_manager(kind)) as session, board.Game(session, case) as game:
            game.wait_for_scene()
            game.wait_for_tables()
            # After each switch the whole scene, laid out anew, to the last pixel.
            for width, height in ((1366, 768), (1920, 1080)):
                switch_screen(game, width, height)
                game.wait_until_exactly("scene", f"scene-{width}x{height}-exactly")

            # A round begun on the large screen goes on on the smaller one: the
            # placed bug sits on its slot there, the others at their homes.
            game.place(2)
            switch_screen(game, 1366, 768)
            game.wait_until(lambda s: board.all_of(s.bug_at(2, game.layout.slot_place(2)),
                                                   *(s.bug_at(bug, game.layout.home(bug)) for bug in board.BUGS
                                                     if bug != 2)),
                            "placed-bug-on-the-smaller-screen")
            # Bug 5 rests on the exit picture there, and still goes where it is carried.
            game.place(5)
            switch_screen(game, 1920, 1080)
            game.wait_until(lambda s: board.all_of(*(s.bug_at(bug, game.layout.slot_place(bug)) for bug in (2, 5)),
                                                   *(s.bug_at(bug, game.layout.home(bug)) for bug in board.BUGS
                                                     if bug not in (2, 5))),
                            "placed-bugs-on-the-larger-screen")
            game.place(1)
            game.place(3)
            game.carry(4, game.layout.slot_centre(4))
            game.wait_until(Screen.dialog, "dialog")
            session.key("Return")
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "new-round")
            click_exit(game)
    return run


def two_monitors(kind):
    """`kind` names the window manager; None runs the game on the bare X server."""
    def run(case):
        with case.session(3200, 1080, window_manager(kind), monitors=TWO_MONITORS) as session, \
                board.Game(session, case, monitor=(1920, 1080)) as game:
            game.wait_for_scene()
            x_windows.wait_until_covers(session, board.MAIN_TITLE, Box(0, 0, 1920, 1080))
            game.wait_until_exactly("scene", "scene-exactly")
            game.wait_for_tables()
            # Seen centred on the first monitor, inside the game's window.
            game.play_round()
            session.key("Return")
            game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "new-round")
            click_exit(game)
    return run


def two_monitors_wayland(case):
    """mutter's Wayland session with two monitors: the game, through Xwayland, covers the primary one."""
    screen = MutterWayland(("1920x1080", "1280x1024"), case.out_dir / "mutter-wayland.log", board.APP_ID)
    with case.session(1920, 1080, screen=screen) as session, board.Game(session, case) as game:
        game.wait_for_scene()
        x_windows.wait_until_covers(session, board.MAIN_TITLE, Box(0, 0, 1920, 1080))
        game.wait_until_exactly("scene", "scene-exactly")
        game.wait_for_tables()
        game.play_round()
        session.key("Return")
        game.wait_until(Screen.bugs_home, "new-round")
        click_exit(game)


def under_every_window_manager(name, case_under):
    """The cases `case_under(kind)` makes, named `name`_bare with no window manager and `name`_`kind` under each."""
    return {f"{name}_{kind or 'bare'}": case_under(kind) for kind in (None, *desktop.DESKTOPS)}


if __name__ == "__main__":
    cases = {
        # The netbook's 1024 x 600, and the 7-inch panel, the smallest screen served.
        "screens_netbook_round": short_screen_round(1024, 600),
        "screens_panel_round": short_screen_round(800, 480),
        **under_every_window_manager("screens_resolution_change", resolution_change),
        **under_every_window_manager("screens_two_monitors", two_monitors),
    }
    cases["screens_two_monitors_mutter_wayland"] = two_monitors_wayland
    sys.exit(main(cases, board.add_arguments))
