"""What the X server and the window manager say about windows: names, places, stacking, focus.

Read with xprop, xwininfo and xdotool (x11-utils and xdotool), so that a
case can tell whether a window is where a person would see it, above what,
and whether it has the keyboard: things a screenshot alone cannot show.
"""

import re
import subprocess

from harness import DEFAULT_TIMEOUT, Box, CheckFailed, HarnessError, wait_for

TOOL_TIMEOUT = 10.0


def _run(session, *args, allow_failure=False):
    try:
        done = subprocess.run(args, env=session.env(), capture_output=True, text=True, timeout=TOOL_TIMEOUT)
    except FileNotFoundError as error:
        raise HarnessError(f"{args[0]} is not installed (tools/install-deps.sh installs it)") from error
    if done.returncode != 0 and not allow_failure:
        raise HarnessError(f"{' '.join(args)} failed with {done.returncode}: {done.stderr.strip()}")
    return done.stdout if done.returncode == 0 else ""


def _numbers(text):
    """Every number of an xprop value, hexadecimal ones included."""
    return [int(word, 0) for word in re.findall(r"0x[0-9a-fA-F]+|-?\d+", text)]


def root_property(session, name):
    """The numbers of a property of the root window; [] when it is not set."""
    return window_property(session, None, name)


def window_property(session, window, name):
    """The numbers of a property of `window` (None: the root window); [] when it is not set."""
    where = ["-root"] if window is None else ["-id", str(window)]
    out = _run(session, "xprop", *where, "-notype", name, allow_failure=True)
    value = out.partition("=")[2] if "=" in out else out.partition(":")[2]
    if "not found" in out or "no such atom" in out or not value.strip():
        return []
    return _numbers(value)


def window_text(session, window, name):
    """A text property of `window` (such as _NET_WM_NAME), or None."""
    out = _run(session, "xprop", "-id", str(window), "-notype", name, allow_failure=True)
    match = re.search(r'= "(.*)"', out)
    return match.group(1) if match else None


def atoms(session, window, name):
    """The atom names an atom-list property holds (such as _NET_WM_STATE)."""
    out = _run(session, "xprop", "-id", str(window), "-notype", name, allow_failure=True)
    return [word.strip() for word in out.partition("=")[2].split(",") if word.strip()]


def windows_of_class(session, window_class):
    """Every X window of exactly that class (WM_CLASS), mapped or not, wherever it lies in the tree."""
    out = _run(session, "xdotool", "search", "--class", f"^{re.escape(window_class)}$", allow_failure=True)
    return [int(word) for word in out.split()]


def visible_windows(session, title):
    """The mapped X windows of exactly that title."""
    out = _run(session, "xdotool", "search", "--onlyvisible", "--name", f"^{title}$", allow_failure=True)
    return [int(word) for word in out.split()]


def top_level_windows(session, title):
    """The windows of that title among the root window's children, read as xwininfo decodes the title.

    For windows whose name xdotool cannot match: SDL's message box writes
    WM_NAME as a property of type "UTF-8" rather than UTF8_STRING.
    """
    out = _run(session, "xwininfo", "-root", "-children")
    return [int(window, 16) for window, name in re.findall(r'^\s*(0x[0-9a-f]+) "(.*)":', out, re.MULTILINE)
            if name == title]


def one_visible_window(session, title):
    """The one mapped window of that title, or None while there is none."""
    windows = visible_windows(session, title)
    if len(windows) > 1:
        raise HarnessError(f"{len(windows)} windows are called {title}")
    return windows[0] if windows else None


def geometry(session, window):
    """Where a window's inside lies on the screen, as a Box."""
    if window is None:
        # xwininfo without a window would wait for a click on one.
        raise HarnessError("no window to measure")
    out = _run(session, "xwininfo", "-id", str(window))
    fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out, re.MULTILINE))
    return Box(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
               int(fields["Width"]), int(fields["Height"]))


def wait_until_covers(session, title, area, timeout=DEFAULT_TIMEOUT):
    """Waits until the visible window of that title covers exactly `area` of the screen."""
    seen = None

    def covering():
        nonlocal seen
        # A window that follows a new screen size may be off the screen for a moment.
        window = one_visible_window(session, title)
        seen = geometry(session, window) if window else None
        return seen == area
    try:
        wait_for(covering, timeout, f"{title} to cover {area}")
    except CheckFailed:
        raise CheckFailed(f"{title} covers {seen}, not {area}") from None


def stacking(session):
    """The managed windows from the bottom to the top, as the window manager keeps them."""
    return root_property(session, "_NET_CLIENT_LIST_STACKING")


def active_window(session):
    """The window the window manager has made active, or None."""
    value = root_property(session, "_NET_ACTIVE_WINDOW")
    return value[0] if value and value[0] else None


def keyboard_focus(session):
    """The window that holds the X keyboard focus."""
    out = _run(session, "xdotool", "getwindowfocus", "-f", allow_failure=True)
    return int(out) if out.strip() else None


def give_keyboard(session, window):
    """Hands the X keyboard focus to `window` straight away, as another program or a click may."""
    _run(session, "xdotool", "windowfocus", "--sync", str(window))
