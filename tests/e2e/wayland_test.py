"""The game in Wayland sessions: GNOME's (mutter) and sway's, through Xwayland and natively.

Each case holds the scene against the very pixels the headless back-end
composes, plays a whole round, sees the dialog centred above the game and
answers it with Enter alone (the keyboard must be the dialog's, with the
pointer resting on the meadow), then ends the game with Alt+F4.

On a 3840 x 2160 output scaled by 2, 1.5 or 1.25 the native game draws in
the output's own pixels: its screen, as grim takes it, is the headless
frame of 3840 x 2160, the dialog at the density of the scale (96 pixels per
inch times it), and a round is played with the pointer at the bugs' places
in those pixels. Through Xwayland sway 1.7 gives X clients the output in
its logical units only (1920 x 1080 at 2, 2560 x 1440 at 1.5) and enlarges
what they draw; there the game covers that screen, its window pixel for
pixel the headless frame of that size, and a round is played.
"""

import sys

from tests.e2e import board
from tests.harness.cases import main
from tests.harness.checks import check
from tests.harness.wayland_screen import MutterWayland, Sway

# A point of the meadow outside the dialog, at both sizes.
MEADOW = (150, 560)


def round_answered_with_keys(game):
    """A whole round, the dialog answered with Enter, then Alt+F4.

    The pointer leaves the dialog for the meadow before the key, and nothing
    is clicked first: the keyboard is the dialog's all the same.
    """
    session = game.session
    game.wait_for_scene()
    game.wait_until_exactly("scene", "scene-exactly")
    game.wait_for_tables()
    game.play_round()
    session.move(*MEADOW)
    session.key("Return")
    game.wait_until(lambda s: board.all_of(s.no_dialog(), s.bugs_home()), "enter-plays-again")
    session.key("alt+F4")
    game.expect_exit(0)


def mutter_xwayland(case):
    screen = MutterWayland(("1920x1080",), case.out_dir / "mutter.log", board.APP_ID)
    with case.session(1920, 1080, screen=screen) as session, board.Game(session, case) as game:
        round_answered_with_keys(game)


def sway_xwayland(case):
    screen = Sway(1366, 768, case.out_dir / "sway.log")
    with case.session(1366, 768, screen=screen) as session, board.Game(session, case) as game:
        round_answered_with_keys(game)


def sway_native(case):
    """The game as a Wayland client of sway: the dialog, drawn inside the game's
    one window, has the keyboard from the moment it shows."""
    screen = Sway(1366, 768, case.out_dir / "sway.log", wayland_input=case.options.wayland_input)
    with case.session(1366, 768, screen=screen) as session, board.Game(session, case, wayland=True) as game:
        round_answered_with_keys(game)
        check(not game.program.output().strip(), f"the program printed:\n{game.program.output()}")


def sway_native_scaled(scale):
    def run(case):
        screen = Sway(3840, 2160, case.out_dir / "sway.log", wayland_input=case.options.wayland_input, scale=scale)
        with case.session(3840, 2160, screen=screen) as session, board.Game(session, case, wayland=True) as game:
            game.play_round_seen_exactly_then_finish()
            check(not game.program.output().strip(), f"the program printed:\n{game.program.output()}")
    return run


def sway_xwayland_scaled(scale):
    def run(case):
        screen = Sway(3840, 2160, case.out_dir / "sway.log", scale=scale, x_client=board.APP_ID)
        width, height = round(3840 / scale), round(2160 / scale)
        with case.session(width, height, screen=screen) as session, board.Game(session, case) as game:
            round_answered_with_keys(game)
    return run


def sway_native_without_a_surface(case):
    """A Wayland display where SDL is told to draw without its renderer has no window surface.

    Rather than idle before an empty window, the game says why on its
    output and ends with a failure.
    """
    screen = Sway(1366, 768, case.out_dir / "sway.log", wayland_input=case.options.wayland_input)
    with case.session(1366, 768, screen=screen) as session, \
            board.Game(session, case, wayland=True, extra_env={"SDL_FRAMEBUFFER_ACCELERATION": "0"}) as game:
        code = game.program.wait_exit(10.0)
        output = game.program.output()
        check(code != 0, f"the program ended with {code}, which says all went well:\n{output}")
        check("cannot draw into the window" in output, f"the program did not say why it ended:\n{output}")


if __name__ == "__main__":
    sys.exit(main({
        "wayland_mutter_xwayland": mutter_xwayland,
        "wayland_sway_xwayland": sway_xwayland,
        "wayland_sway_native": sway_native,
        "wayland_sway_native_without_a_surface": sway_native_without_a_surface,
        "wayland_sway_native_scale_2": sway_native_scaled(2),
        "wayland_sway_native_scale_1_5": sway_native_scaled(1.5),
        "wayland_sway_native_scale_1_25": sway_native_scaled(1.25),
        "wayland_sway_xwayland_scale_2": sway_xwayland_scaled(2),
        "wayland_sway_xwayland_scale_1_5": sway_xwayland_scaled(1.5),
    }, board.add_arguments))
