"""A second start of the game on a desktop where it already runs: the running game comes forward, nothing else shows.

On each desktop of one table the game is started and covered by another
program's window, and on the X desktops people minimise windows on,
minimised, and left on a workspace not shown; a second start of the same program ends by itself with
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

from tests.e2e import board, game_windows
from tests.e2e.desktop_dialog_test import PLACES, round_to_dialog, start
from tests.harness import desktop, x_windows
from tests.harness.cases import main
from tests.harness.checks import check
from tests.harness.processes import run_tool
from tests.harness.session import Session
from tests.harness.waiting import wait_for
from tests.harness.wayland_screen import Sway

# How long a second start may take before the case calls it hung; how long
# it really takes is measured by tools/bench/second_start.sh.
SECOND_START_TIMEOUT = 10.0
COVER_TITLE = "Another program"
# The tiling desktops answer a request for activation as their
# focus_on_window_activation says: sway by default only marks the window
# urgent, i3 ("smart") does so for a window on a workspace not shown, and
# the user goes to it. In these cases they are told to focus it, so that the
# case sees the request arrive and act.
FOCUS_ON_ACTIVATION = "focus_on_window_activation focus\n"
# The desktops with a task bar or a window list to minimise a program from,
# and to bring it back, and workspaces to leave it on. sway has no minimised
# state: its scratchpad is the nearest, and sway ignores a request to
# activate a window kept there.
MINIMISING = ("openbox", "mutter", "kwin", "xfce")


def with_activation_focused(place, case):
    """The place, a tiling desktop told to focus a window that asks for it; any other as it is."""
    if place.window_manager and place.window_manager.name == "i3":
        config = case.out_dir / "i3config"
        config.parent.mkdir(parents=True, exist_ok=True)
        config.write_text(desktop.I3_CONFIG.read_text() + FOCUS_ON_ACTIVATION)
        return dataclasses.replace(place, window_manager=dataclasses.replace(
            place.window_manager, command=("i3", "-c", str(config))))
    if place.compositor is None:
        return place
    made = place.compositor

    def compositor(case):
        screen = made(case)
        if isinstance(screen, Sway):
            screen.extra_config = FOCUS_ON_ACTIVATION
        return screen
    return dataclasses.replace(place, compositor=compositor)


def on_tiling_desktop(session, place):
    """Whether the session runs sway or i3, which show a full-screen window alone on its workspace."""
    return isinstance(session.screen, Sway) or (place.window_manager is not None and place.window_manager.name == "i3")


def covered_by_another_window(game, place):
    """Another program's window chosen over the game, as a parent's would be: the game loses the keyboard."""
    session = game.session
    tiling = on_tiling_desktop(session, place)
    if tiling:
        # A tiling desktop shows nothing over a full-screen window, and one
        # picked behind it takes the full-screen state away: the other
        # program runs on another workspace.
        run_tool(["swaymsg" if isinstance(session.screen, Sway) else "i3-msg", "workspace", "2"], session.env())
    other = session.launch(["xmessage", "-title", COVER_TITLE, "-geometry", "600x300+100+100", "Hello"],
                           name="xmessage")
    wait_for(lambda: x_windows.visible_windows(session, title=COVER_TITLE), 10.0, "the other window to show")
    if not tiling:
        run_tool(["xdotool", "search", "--name", f"^{COVER_TITLE}$", "windowactivate", "--sync"], session.env())
    wait_for(lambda: game_in_front(game, place) is False, 5.0, "the game to lose the keyboard")
    session.save(session.screenshot(), "covered")
    return other


def minimised(game, place):
    """The game minimised, as by its task bar entry (the client's own request, WM_CHANGE_STATE)."""
    session = game.session
    (top,) = place.top_levels(session, game.program.pid)
    run_tool(["xdotool", "windowminimize", "--sync", str(top.id)], session.env())
    # mutter keeps a minimised window mapped: what the screen shows tells.
    first = board.BUGS[0]
    game.wait_until(lambda screen: screen.bug_gone(first, game.layout.home(first)), "minimised")
    return None


def on_another_workspace(game, place):
    """The desktop switched to its second workspace, as from a pager: the game stays on its own, not shown."""
    session = game.session
    # kwin starts with one workspace; a second is asked for as a pager does.
    if int(run_tool(["xdotool", "get_num_desktops"], session.env())) < 2:
        run_tool(["xdotool", "set_num_desktops", "2"], session.env())
        wait_for(lambda: int(run_tool(["xdotool", "get_num_desktops"], session.env())) == 2, 5.0,
                 "the window manager to make a second workspace")
    run_tool(["xdotool", "set_desktop", "1"], session.env())
    wait_for(lambda: run_tool(["xdotool", "get_desktop"], session.env()).strip() == b"1", 5.0,
             "the window manager to show the second workspace")
    first = board.BUGS[0]
    game.wait_until(lambda screen: screen.bug_gone(first, game.layout.home(first)), "on-another-workspace")
    return None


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


def brought_forward(place_as_found, with_dialog=False, put_away=covered_by_another_window):
    def run(case):
        place = with_activation_focused(place_as_found, case)
        with place.session(case) as session, board.Game(session, case, wayland=place.native) as game:
            start(game, place)
            if with_dialog:
                round_to_dialog(game, place, "first")
            other = put_away(game, place)
            second_start_ends_at_once(session, case, place)
            check(game.program.running(), "the running game ended at the second start")
            if isinstance(session.screen, Sway):
                wait_for(lambda: game_in_front(game, place), 5.0, "sway to focus the game's window")
                # sway 1.7 carries out an activation in its own state at once
                # but shows it only with its next change of the screen, which
                # any command, key or window brings; one that changes nothing.
                run_tool(["swaymsg", "nop"], session.env())
            if with_dialog:
                game.wait_until_exactly("dialog", "dialog-in-front-again", apart_from=game.layout.dialog_box)
            else:
                game.wait_until_exactly("scene", "scene-in-front-again")
            expect_in_front(game, place)
            if other is not None:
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
        cases[f"second_start_{name}"] = brought_forward(place)
        cases[f"second_start_{name}_after_a_kill"] = starts_after_a_kill(place)
    for name in MINIMISING:
        cases[f"second_start_{name}_minimised"] = brought_forward(PLACES[name], put_away=minimised)
        cases[f"second_start_{name}_from_another_workspace"] = brought_forward(PLACES[name],
                                                                             put_away=on_another_workspace)
    sys.exit(main(cases, board.add_arguments))
