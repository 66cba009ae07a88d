"""The game's top-level windows as the desktop it runs on knows them: how many, their names, their places.

A second top-level window of the game is what desktops get wrong: one takes
the full-screen state away when it is activated, one gives it a task bar
entry of its own, panels come up over the game. The game keeps to one
window, its dialog drawn inside it, so the cases count its windows, shown or
not, and read what the desktop shows of them:

- on an X server (bare, under a window manager, or Xwayland) every window of
  the game's process or class anywhere in the tree: a managed window lies in
  its manager's frame, one never shown among the root's children;
- natively on sway, the views of its process in sway's tree (swaymsg).
"""

import json
import subprocess
from dataclasses import dataclass

from tests.e2e import board
from tests.harness import x_windows
from tests.harness.checks import HarnessError, check
from tests.harness.geometry import Box

# What the X server says a window is called, in every property a desktop may read.
X_TITLES = ("_NET_WM_NAME", "WM_NAME", "WM_ICON_NAME")


@dataclass(frozen=True)
class TopLevel:
    id: int
    # How the desktop calls such a window, with its id: for messages.
    name: str
    # Each property that names the window, and what it says; on X the
    # class of WM_CLASS among them, which switchers show (XFCE's Alt+Tab).
    titles: dict
    # The instance of WM_CLASS on X, the app id on Wayland: what the
    # desktop matches to the desktop entry.
    app_id: str
    box: Box
    shown: bool

    def __str__(self):
        return f"{self.name} {self.titles} of {self.app_id}, {self.box}, {'shown' if self.shown else 'not shown'}"


def on_x(session, pid):
    tops = []
    for window in x_windows.windows_of(session, pid, board.APP_ID):
        properties = x_windows.texts(session, window, (*X_TITLES, "WM_CLASS"))
        instance_and_class = (properties.pop("WM_CLASS") or "").split("\0")
        properties["WM_CLASS class"] = instance_and_class[1] if len(instance_and_class) > 1 else None
        box, shown = x_windows.geometry_and_map_state(session, window)
        tops.append(TopLevel(window, f"X window {window:#x}", properties, instance_and_class[0] or None, box, shown))
    return tops


def _sway_nodes(session):
    """Every node of sway's tree (swaymsg), floating ones too."""
    try:
        done = subprocess.run(["swaymsg", "-r", "-t", "get_tree"], env=session.env(), capture_output=True,
                              text=True, timeout=10)
    except FileNotFoundError as error:
        raise HarnessError("swaymsg is not installed (tools/install-deps.sh desktops installs sway)") from error
    if done.returncode != 0:
        raise HarnessError(f"swaymsg cannot read sway's tree: {done.stderr.strip()}")
    nodes = [json.loads(done.stdout)]
    while nodes:
        node = nodes.pop()
        nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        yield node


def on_sway(session, pid):
    tops = []
    for node in _sway_nodes(session):
        if node.get("pid") == pid:
            rect = node["rect"]
            tops.append(TopLevel(node["id"], f"sway view {node['id']}", {"title": node.get("name")}, node.get("app_id"),
                                 Box(rect["x"], rect["y"], rect["width"], rect["height"]), node.get("visible", False)))
    return tops


def focused_sway_view(session):
    """The id of the view sway gives the keyboard, or None."""
    return next((node["id"] for node in _sway_nodes(session) if node.get("focused")), None)


def expect_one_window(game, top_levels, when):
    """The game has one top-level window, shown over exactly its monitor, called by the program's name.

    `top_levels` is on_x or on_sway; returns the window.
    """
    tops = top_levels(game.session, game.program.pid)
    listed = "; ".join(map(str, tops)) or "none"
    check(len(tops) == 1, f"{when} the game has {len(tops)} top-level windows, not one: {listed}")
    top = tops[0]
    check(top.shown, f"{when} the game's window is not shown: {top}")
    wrong = {name: text for name, text in top.titles.items() if text != board.MAIN_TITLE}
    check(not wrong, f"{when} the game's window is not called {board.MAIN_TITLE} in {wrong}")
    check(top.app_id == board.APP_ID, f"{when} the game's window is of {top.app_id}, not {board.APP_ID}")
    monitor = Box(0, 0, game.layout.width, game.layout.height)
    check(top.box == monitor, f"{when} the game's window covers {top.box}, not its monitor {monitor}")
    return top
