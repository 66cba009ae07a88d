"""A second start of the game on a desktop where it already runs: the running game comes forward, nothing else shows.

On each desktop of one table the game is started and covered by another
program's window; a second start of the same program ends by itself with
exit code 0 and prints nothing, the game still has its one window, and that
window is in front with the keyboard: the scene shows again pixel for pixel.
One case does so with the end-of-round dialog up, which comes forward with
the game. After a kill -9 nothing the game left behind stops the next
start. Games on two private X servers are two games.
"""

import os
import signal
import sys

import dataclasses

import board
import game_windows
import x_windows
from desktop_dialog_test import PLACES, round_to_dialog, start
from harness import Session, check, main, run_tool, wait_for
from wayland_screen import Sway

# How long a second start may take before the case calls it hung; how long
# it really takes is measured by tools/bench/second_start.sh.
SECOND_START_TIMEOUT = 10.0
COVER_TITLE = "Another program"
# sway answers a request for activation as its focus_on_window_activation
# says: by default it only marks the window urgent, and the user goes to it.
# Here it is told to focus the window, as i3's "smart" does for a window on
# the workspace shown, so that the case sees the request arrive and act.
SWAY_FOCUSES_ON_ACTIVATION = "focus_on_window_activation focus\n"


def with_activation_focused(place):
    """The place, sway being told to focus a window that asks for it; any other desktop as it is."""
    if place.compositor is None:
        return place
    made = place.compositor

    def compositor(case):
        screen = made(case)
        if isinstance(screen, Sway):
            screen.extra_config = SWAY_FOCUSES_ON_ACTIVATION
        return screen
    return dataclasses.replace(place, compositor=compositor)


def covered_by_another_window(game, place):
    """Another program's window chosen over the game, as a parent's would be: the game loses the keyboard."""
    session = game.session
    on_sway = isinstance(session.screen, Sway)
    if on_sway:
        # Picked behind a full-screen view, a window takes sway's full-screen
        # state away from it; the other program runs on another workspace.
        run_tool(["swaymsg", "workspace", "2"], session.env())
    other = session.launch(["xmessage", "-title", COVER_TITLE, "-geometry", "600x300+100+100", "Hello"],
                           name="xmessage")
    wait_for(lambda: x_windows.visible_windows(session, title=COVER_TITLE), 10.0, "the other window to show")
    if not on_sway:
        run_tool(["xdotool", "search", "--name", f"^{COVER_TITLE}$", "windowactivate", "--sync"], session.env())
    wait_for(lambda: game_in_front(game, place) is False, 5.0, "the game to lose the keyboard")
    session.save(session.screenshot(), "covered")
    return other


def game_in_front(game, place):
    """Whether the game's one window has the keyboard: X's active window, or sway's focused view."""
    tops = place.top_levels(game.session, game.program.pid)
    if len(tops) != 1:
        return None
    if place.native:
        return game_windows.focused_sway_view(game.session) == tops[0].id
    return x_windows.active_window(game.session) == tops[0].id


def second_start_ends_at_once(session, case, place):
    with board.Game(session, case, wayland=place.native) as second:
        second.expect_exit(0, timeout=SECOND_START_TIMEOUT)
        output = second.program.output()
        check(not output.strip(), f"the second start printed:\n{output}")


def expect_in_front(game, place):
    game_windows.expect_one_window(game, place.top_levels, "after the second start")
    wait_for(lambda: game_in_front(game, place), 5.0, "the game's window to have the keyboard")


def brought_forward(place, with_dialog=False):
    def run(case):
        with place.session(case) as session, board.Game(session, case, wayland=place.native) as game:
            start(game, place)
            if with_dialog:
                round_to_dialog(game, place, "first")
            other = covered_by_another_window(game, place)
            second_start_ends_at_once(session, case, place)
            check(game.program.running(), "the running game ended at the second start")
            if with_dialog:
                game.wait_until_exactly("dialog", "dialog-in-front-again", apart_from=game.layout.dialog_box)
            else:
                game.wait_until_exactly("scene", "scene-in-front-again")
            expect_in_front(game, place)
            other.stop()
    return run


def starts_after_a_kill(place):
    def run(case):
        with place.session(case) as session:
            with board.Game(session, case, wayland=place.native) as game:
                start(game, place)
                os.kill(game.program.pid, signal.SIGKILL)
                game.program.wait_exit()
            with board.Game(session, case, wayland=place.native) as game:
                start(game, place)
                game.expect_running()
    return run


def two_x_servers(case):
    """A game on each of two private X servers (same user): neither start is taken for a second one."""
    place = PLACES["openbox"]
    with place.session(case) as first_screen, board.Game(first_screen, case) as first, \
            Session(1366, 768, case.out_dir / "second-screen") as second_screen, \
            board.Game(second_screen, case) as second:
        start(first, place)
        second.wait_for_scene()
        first.expect_running()
        second.expect_running()


if __name__ == "__main__":
    cases = {"second_start_two_x_servers": two_x_servers,
             "second_start_openbox_with_the_dialog_up": brought_forward(PLACES["openbox"], with_dialog=True)}
    for name, place in PLACES.items():
        cases[f"second_start_{name}"] = brought_forward(with_activation_focused(place))
        cases[f"second_start_{name}_after_a_kill"] = starts_after_a_kill(place)
    sys.exit(main(cases, board.add_arguments))
