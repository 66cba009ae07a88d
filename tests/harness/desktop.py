"""Real desktops on a Session's virtual screen: a window manager, and on most of them panels.

A bare X server lets every window place itself and sends the keys to
whatever lies under the pointer; no parent's machine works like that. These
are the window managers people run: GNOME's mutter (started the way GNOME
runs it on X11, in a D-Bus session of its own), Plasma's kwin (the same
way), openbox with the tint2 panel along the bottom edge, the tiling i3
with its bar at the top, XFCE's xfwm4 with xfce4-panel as Debian sets it
up, and IceWM with its task bar, each from Debian's packages
(tools/install-deps.sh desktops). The desktop is started after the screen
and stopped before it, every program of it by its process id; a case sees
it ready: the manager has announced itself on the root window, and each
panel has reserved its strip.
"""

import tempfile
from dataclasses import dataclass
from pathlib import Path

from tests.harness import x_windows
from tests.harness.checks import HarnessError
from tests.harness.geometry import Box
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for

HERE = Path(__file__).resolve().parent
# The panels' own settings, so that their place and size do not depend on
# the distribution's defaults.
TINT2_CONFIG = HERE / "tint2rc"
I3_CONFIG = HERE / "i3config"
# mutter on a loaded two-core machine takes a few seconds to come up.
START_TIMEOUT = 30.0


@dataclass(frozen=True)
class Panel:
    """A panel that reserves a strip along the top or the bottom edge (its window's _NET_WM_STRUT)."""
    # How the panel is started once the manager is up; () when the manager draws it itself.
    command: tuple
    # The class of its window (WM_CLASS), by which its strip is found.
    window_class: str
    edge: str


@dataclass(frozen=True)
class Desktop:
    name: str
    command: tuple
    # How the manager names itself on its check window (_NET_SUPPORTING_WM_CHECK),
    # without the version some append.
    wm_name: str
    panels: tuple = ()
    # Whether its programs share a D-Bus session and a home folder of their
    # own, where they keep their settings, as in that desktop's own session.
    own_session: bool = False

    def start(self, session):
        return RunningDesktop(session, self)


DESKTOPS = {
    "mutter": Desktop("mutter", ("dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"), "Mutter"),
    # Plasma's window manager in its X11 session (package kwin-x11).
    "kwin": Desktop("kwin", ("dbus-run-session", "--", "kwin_x11", "--replace"), "KWin"),
    "openbox": Desktop("openbox", ("openbox", "--replace", "--sm-disable"), "Openbox",
                       panels=(Panel(("tint2", "-c", str(TINT2_CONFIG)), "Tint2", "bottom"),)),
    # i3 would start its bar in a session of its own, out of reach of the
    # harness: its configuration has it run `true` instead, and the bar is
    # started here, taking the bar's settings from i3 by the id.
    "i3": Desktop("i3", ("i3", "-c", str(I3_CONFIG)), "i3",
                  panels=(Panel(("i3bar", "--bar_id=bar-0"), "i3bar", "top"),)),
    # Debian's default panels: one along the top, reserving its strip, and a
    # dock in the middle of the bottom edge that hides while a window lies over it.
    "xfce": Desktop("xfce", ("xfwm4", "--replace"), "Xfwm4",
                    panels=(Panel(("xfce4-panel",), "Xfce4-panel", "top"),), own_session=True),
    "icewm": Desktop("icewm", ("icewm",), "IceWM", panels=(Panel((), "TaskBar", "bottom"),)),
    # awesome's own configuration as Debian ships it, its bar along the top.
    "awesome": Desktop("awesome", ("awesome",), "awesome", panels=(Panel((), "awesome", "top"),)),
    "herbstluftwm": Desktop("herbstluftwm", ("herbstluftwm", "--locked"), "herbstluftwm"),
}


def window_manager_name(session):
    """The name the running window manager announces, or None while none runs."""
    check_window = x_windows.root_property(session, "_NET_SUPPORTING_WM_CHECK")
    if not check_window:
        return None
    return x_windows.window_text(session, check_window[0], "_NET_WM_NAME")


def reserved_strip(session, panel):
    """The strip of the screen's edge that the panel's shown window reserves, or None while none does."""
    for window in x_windows.visible_windows(session, window_class=panel.window_class):
        # left, right, top, bottom, then the extents along each edge (the partial form only).
        strut = (x_windows.window_property(session, window, "_NET_WM_STRUT_PARTIAL")
                 or x_windows.window_property(session, window, "_NET_WM_STRUT"))
        if len(strut) < 4:
            continue
        first, last = 0, session.width - 1
        if len(strut) >= 12 and any(strut[8:12]):
            first, last = strut[8:10] if panel.edge == "top" else strut[10:12]
        # Some panels reach one pixel past the screen.
        width = min(last, session.width - 1) - first + 1
        if panel.edge == "top" and strut[2] > 0:
            return Box(first, 0, width, strut[2])
        if panel.edge == "bottom" and strut[3] > 0:
            return Box(first, session.height - strut[3], width, strut[3])
    return None


class RunningDesktop:
    """A desktop started on a session; `panel_boxes` are the strips its panels reserve."""

    def __init__(self, session, desktop):
        self.desktop = desktop
        self.panel_boxes = ()
        self._programs = []
        self._home = None
        try:
            self._start(session)
        except BaseException:
            self.stop()
            raise

    def _launch(self, session, command, env, name):
        program = session.launch(list(command), env=env, name=name)
        self._programs.append(program)
        return program

    def _own_session(self, session):
        """A home folder and a session bus for the desktop's programs; the variables that lead them there."""
        self._home = tempfile.TemporaryDirectory(prefix=f"krampliki-{self.desktop.name}-")
        home = Path(self._home.name)
        bus = home / "bus"
        daemon = self._launch(session, ("dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}"),
                              None, "dbus-daemon")

        def listening():
            if not daemon.running():
                raise HarnessError(f"dbus-daemon ended as it started:\n{daemon.output()[-2000:]}")
            return bus.exists()
        wait_for(listening, DEFAULT_TIMEOUT, "the desktop's session bus")
        return {"HOME": str(home), "DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}"}

    def _start(self, session):
        desktop = self.desktop
        env = self._own_session(session) if desktop.own_session else None
        manager = self._launch(session, desktop.command, env, desktop.name)

        def announced():
            if not manager.running():
                raise HarnessError(f"{desktop.name} ended as it started:\n{manager.output()[-2000:]}")
            name = window_manager_name(session) or ""
            return name == desktop.wm_name or name.startswith(desktop.wm_name + " ")
        wait_for(announced, START_TIMEOUT, f"{desktop.name} to manage the screen")
        for panel in desktop.panels:
            program = self._launch(session, panel.command, env, panel.window_class) if panel.command else manager

            def reserved(panel=panel, program=program):
                if not program.running():
                    raise HarnessError(f"{program.command[0]} ended as it started:\n{program.output()[-2000:]}")
                return reserved_strip(session, panel)
            strip = wait_for(reserved, START_TIMEOUT, f"{panel.window_class} to reserve its strip at the {panel.edge}")
            self.panel_boxes += (strip,)

    def stop(self):
        for program in reversed(self._programs):
            program.stop()
        self._programs = []
        if self._home is not None:
            self._home.cleanup()
            self._home = None


def panel_covered(session):
    """A check of a screenshot: the panels' strips show none of the panels, so something lies above them.

    Compared with the screen as it was before any program started; always
    True on a desktop without a panel.
    """
    panels = session.desktop.panel_boxes if session.desktop else ()

    def covered(image):
        empty = session.empty_screen
        for panel in panels:
            same = sum(1 for x, y in image.points(panel) if image.pixel(x, y) == empty.pixel(x, y))
            share = same / (panel.width * panel.height)
            if share >= 0.02:
                return f"the panel shows through at {panel}: {share:.0%} of its strip unchanged"
        return True
    return covered
