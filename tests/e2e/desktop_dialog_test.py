"""The end-of-round dialog on every desktop: the X window managers with their panels, and the Wayland sessions.

The dialog is drawn inside the game's one window, so nothing a desktop does
with a program's second window can happen to it: i3 taking the full-screen
state away when the dialog is activated, XFCE's and IceWM's panels coming up
over the game, a task bar entry of the dialog's own. On each desktop of one
table, one case plays two rounds: the dialog seen centred over the whole
scene, pixel for pixel outside it as the headless back-end composes it;
Enter with the pointer on the meadow plays again; "Закончить" ends the game
with exit code 0. Another ends the game with Alt+F4 with the dialog up.
Throughout, the game has one top-level window, shown or not, exactly its
monitor, called by the program's name, and it prints nothing.
"""

import sys
from dataclasses import dataclass

from tests.e2e import board, game_windows
from tests.e2e.desktop_test import MEADOW
from tests.harness import desktop
from tests.harness.cases import main
from tests.harness.checks import check
from tests.harness.wayland_screen import MutterWayland, Sway


@dataclass(frozen=True)
class Place:
    """A desktop the game is played on: an X window manager on Xvfb, or a Wayland compositor instead."""
    width: int
    height: int
    window_manager: desktop.Desktop = None
    # Makes the compositor's screen for a case.
    compositor: object = None
    # The game a native Wayland client rather than an X one.
    native: bool = False

    def session(self, case):
        screen = self.compositor(case) if self.compositor else None
        return case.session(self.width, self.height, self.window_manager, screen=screen)

    @property
    def top_levels(self):
        return game_windows.on_sway if self.native else game_windows.on_x


PLACES = {
    **{name: Place(1920, 1080, window_manager=kind) for name, kind in desktop.DESKTOPS.items()},
    "mutter_wayland": Place(1920, 1080, compositor=lambda case: MutterWayland(("1920x1080",),
                                                                              case.out_dir / "mutter.log",
                                                                              board.APP_ID)),
    "sway_xwayland": Place(1366, 768, compositor=lambda case: Sway(1366, 768, case.out_dir / "sway.log")),
    "sway_native": Place(1366, 768, native=True, compositor=lambda case: Sway(
        1366, 768, case.out_dir / "sway.log", wayland_input=case.options.wayland_input)),
}


def start(game, place):
    """The scene over the whole screen, pixel for pixel: no panel, no bar, no frame over it."""
    game.wait_for_scene()
    game.wait_until_exactly("scene", "scene-exactly")
    game_windows.expect_one_window(game, place.top_levels, "at the start")
    game.wait_for_tables()


def round_to_dialog(game, place, which):
    """A whole round; the dialog centred over the scene, which shows whole around it; the pointer on the meadow."""
    game.play_round()
    # Away from the dialog: the keys must reach it through the window's focus alone.
    game.session.move(*MEADOW)
    game_windows.expect_one_window(game, place.top_levels, f"with the {which} dialog up")
    game.wait_until_exactly("dialog", f"{which}-dialog-over-the-whole-scene", apart_from=game.layout.dialog_box)


def expect_exit_in_silence(game):
    game.expect_exit(0)
    output = game.program.output()
    check(not output.strip(), f"the program printed:\n{output}")


def two_rounds(place):
    def run(case):
        with place.session(case) as session, board.Game(session, case, wayland=place.native) as game:
            start(game, place)
            round_to_dialog(game, place, "first")
            session.key("Return")
            game.wait_until_exactly("new-round", "enter-plays-again-exactly")
            game_windows.expect_one_window(game, place.top_levels, "in the second round")
            round_to_dialog(game, place, "second")
            game.press_dialog_button(game.layout.dialog.finish)
            expect_exit_in_silence(game)
    return run


def alt_f4_on_the_dialog(place):
    def run(case):
        with place.session(case) as session, board.Game(session, case, wayland=place.native) as game:
            start(game, place)
            round_to_dialog(game, place, "first")
            session.key("alt+F4")
            expect_exit_in_silence(game)
    return run


if __name__ == "__main__":
    cases = {}
    for name, place in PLACES.items():
        cases[f"desktop_dialog_{name}_two_rounds"] = two_rounds(place)
        cases[f"desktop_dialog_{name}_alt_f4"] = alt_f4_on_the_dialog(place)
    sys.exit(main(cases, board.add_arguments))
