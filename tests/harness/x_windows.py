"""What the X server and the window manager say about windows: names, places, stacking, focus.

Read with xprop, xwininfo and xdotool (x11-utils and xdotool), so that a
case can tell whether a window is where a person would see it, above what,
and whether it has the keyboard: things a screenshot alone cannot show.
"""

import re
import subprocess

from tests.harness.checks import CheckFailed, HarnessError
from tests.harness.geometry import Box
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for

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


def _search(session, *criteria):
    out = _run(session, "xdotool", "search", *criteria, allow_failure=True)
    return [int(word) for word in out.split()]


def _exactly(text):
    """An extended regular expression, as xdotool takes, that matches `text` alone."""
    return "^" + re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", text) + "$"


def _by_name_class_or_instance(title, window_class, instance):
    given = [(option, text) for option, text in (("--name", title), ("--class", window_class),
                                                 ("--classname", instance)) if text is not None]
    if len(given) != 1:
        raise HarnessError("look a window up by its title, by its class or by its instance")
    option, text = given[0]
    return option, _exactly(text)


def visible_windows(session, title=None, window_class=None, instance=None):
    """The mapped X windows of exactly that title, of that class, or of that instance (WM_CLASS's two names)."""
    return _search(session, "--onlyvisible", *_by_name_class_or_instance(title, window_class, instance))


def windows_of_instance(session, instance):
    """Every X window of exactly that instance (WM_CLASS's first name), mapped or not, wherever it lies in the tree.

    The game's instance is its application id, its class the program's name.
    """
    return _search(session, "--classname", _exactly(instance))


def windows_of(session, pid, instance):
    """Every window of process `pid` (_NET_WM_PID) or of that instance anywhere in the tree, mapped or not.

    A window manager keeps a managed window in a frame of its own, and a
    window never shown among the root's children: both are found here.
    """
    return sorted(set(_search(session, "--pid", str(pid)) + windows_of_instance(session, instance)))


def texts(session, window, names):
    """Text properties of `window` by name, as UTF-8, whatever the locale; None for one not set.

    xprop spells out every byte (format 8x): outside a UTF-8 locale it would
    print the Cyrillic of a title as escapes.
    """
    args = []
    for name in names:
        args += ["-f", name, "8x"]
    out = _run(session, "xprop", "-id", str(window), "-notype", *args, *names, allow_failure=True)
    found = dict(re.findall(r"^(\w+) =\s?(.*)$", out, re.MULTILINE))
    return {name: bytes(int(byte, 16) for byte in found[name].split(",") if byte.strip()).decode("utf-8", "replace")
            if name in found else None for name in names}


def top_level_windows(session, title):
    """The windows of that title among the root window's children, read as xwininfo decodes the title.

    For windows whose name xdotool cannot match: SDL's message box writes
    WM_NAME as a property of type "UTF-8" rather than UTF8_STRING.
    """
    out = _run(session, "xwininfo", "-root", "-children")
    return [int(window, 16) for window, name in re.findall(r'^\s*(0x[0-9a-f]+) "(.*)":', out, re.MULTILINE)
            if name == title]


def one_visible_window(session, title=None, window_class=None, instance=None):
    """The one mapped window of that title, class or instance, or None while there is none."""
    windows = visible_windows(session, title, window_class, instance)
    if len(windows) > 1:
        raise CheckFailed(f"{len(windows)} windows are shown called {title or window_class or instance}: {windows}")
    return windows[0] if windows else None


def geometry(session, window):
    """Where a window's inside lies on the screen, as a Box."""
    if window is None:
        # xwininfo without a window would wait for a click on one.
        raise HarnessError("no window to measure")
    return geometry_and_map_state(session, window)[0]


def geometry_and_map_state(session, window):
    """Where a window's inside lies on the screen, and whether it is shown (xwininfo's map state)."""
    out = _run(session, "xwininfo", "-id", str(window))
    fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height|Map State):\s*(\S+)", out, re.MULTILINE))
    return (Box(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"])), fields["Map State"] == "IsViewable")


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
