"""Real desktops on a Session's virtual screen: a window manager, and on one of them a panel.

A bare X server lets every window place itself and sends the keys to
whatever lies under the pointer; no parent's machine works like that. These
are the window managers people run: GNOME's mutter (started the way GNOME
runs it on X11, in a D-Bus session of its own), Plasma's kwin (the same
way) and openbox with the tint2 panel along the bottom edge, each from Debian's packages
(tools/install-deps.sh desktops). The desktop is started after the screen
and stopped before it; a case sees it ready: the manager has announced
itself on the root window, and the panel has reserved its strip.
"""

from dataclasses import dataclass
from pathlib import Path

import x_windows
from harness import Box, DEFAULT_TIMEOUT, HarnessError, wait_for

HERE = Path(__file__).resolve().parent
# The panel's own settings, so that its place and size do not depend on the
# distribution's defaults.
TINT2_CONFIG = HERE / "tint2rc"
# mutter on a loaded two-core machine takes a few seconds to come up.
START_TIMEOUT = 30.0


@dataclass(frozen=True)
class Desktop:
    name: str
    command: tuple
    # How the manager names itself on its check window (_NET_SUPPORTING_WM_CHECK).
    wm_name: str
    panel: bool = False

    def start(self, session):
        return RunningDesktop(session, self)


DESKTOPS = {
    "mutter": Desktop("mutter", ("dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"), "Mutter"),
    # Plasma's window manager in its X11 session (package kwin-x11).
    "kwin": Desktop("kwin", ("dbus-run-session", "--", "kwin_x11", "--replace"), "KWin"),
    "openbox": Desktop("openbox", ("openbox", "--replace", "--sm-disable"), "Openbox", panel=True),
}


def window_manager_name(session):
    """The name the running window manager announces, or None while none runs."""
    check_window = x_windows.root_property(session, "_NET_SUPPORTING_WM_CHECK")
    if not check_window:
        return None
    return x_windows.window_text(session, check_window[0], "_NET_WM_NAME")


def work_area(session):
    """The part of the screen that the desktop leaves to ordinary windows."""
    area = x_windows.root_property(session, "_NET_WORKAREA")
    return Box(*area[:4]) if len(area) >= 4 else Box(0, 0, session.width, session.height)


class RunningDesktop:
    """A desktop started on a session; `panel_box` is the panel's strip (None without a panel)."""

    def __init__(self, session, desktop):
        self.desktop = desktop
        self.panel_box = None
        self._programs = []
        try:
            self._start(session)
        except BaseException:
            self.stop()
            raise

    def _start(self, session):
        desktop = self.desktop
        manager = session.launch(list(desktop.command), name=desktop.name)
        self._programs.append(manager)

        def announced():
            if not manager.running():
                raise HarnessError(f"{desktop.name} ended as it started:\n{manager.output()[-2000:]}")
            return window_manager_name(session) == desktop.wm_name
        wait_for(announced, START_TIMEOUT, f"{desktop.name} to manage the screen")
        if desktop.panel:
            panel = session.launch(["tint2", "-c", str(TINT2_CONFIG)], name="tint2")
            self._programs.append(panel)
            area = wait_for(lambda: self._area_left_by_panel(session, panel), DEFAULT_TIMEOUT,
                            "tint2 to reserve its strip at the bottom edge")
            self.panel_box = Box(0, area.bottom, session.width, session.height - area.bottom)

    @staticmethod
    def _area_left_by_panel(session, panel):
        if not panel.running():
            raise HarnessError(f"tint2 ended as it started:\n{panel.output()[-2000:]}")
        area = work_area(session)
        return area if area.bottom < session.height else None

    def stop(self):
        for program in reversed(self._programs):
            program.stop()
        self._programs = []


def panel_covered(session):
    """A check of a screenshot: the panel's strip shows none of the panel, so something lies above it.

    Compared with the screen as it was before any program started; always
    True on a desktop without a panel.
    """
    panel = session.desktop.panel_box if session.desktop else None
    if panel is None:
        return lambda image: True

    def covered(image):
        empty = session.empty_screen
        same = sum(1 for x, y in image.points(panel) if image.pixel(x, y) == empty.pixel(x, y))
        share = same / (panel.width * panel.height)
        return True if share < 0.02 else f"the panel shows through at {panel}: {share:.0%} of its strip unchanged"
    return covered
