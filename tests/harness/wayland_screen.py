"""Wayland sessions: GNOME's (mutter) and sway's, each a headless compositor with Xwayland.

Most families log in to a Wayland session, where the game runs through
Xwayland as an X11 program, or natively on Wayland where there is no
Xwayland or the user asks SDL for it. The compositors come from Debian's
packages (tools/install-deps.sh desktops) and run in a runtime folder of
their own.

mutter runs with virtual monitors of the sizes a case asks for, in a D-Bus
session of its own; its Xwayland is rootless, its root window shows
nothing, so screenshots are taken of the one window of the program under
test, found by its class.

sway refuses to run as root, so under root it runs as an unprivileged user
made for it. Its screenshots are grim's: the compositor's own picture of the
output, what the child would see, whichever kind of client drew it. Its
X clients get their input through xdotool; native Wayland clients through a
virtual pointer and keyboard (wayland_input.c).
"""

import os
import pwd
import re
import subprocess
import tempfile
from pathlib import Path

from tests.harness import x_windows
from tests.harness.checks import HarnessError
from tests.harness.image import Image
from tests.harness.processes import end_process_group, run_tool
from tests.harness.waiting import wait_for
from tests.harness.x_input import XTestInput
from tests.harness.x_server import capture_x_window

# mutter and Xwayland on a loaded two-core machine take a few seconds to come up.
START_TIMEOUT = 30.0
# How mutter names the X display it chose for its Xwayland, in its log.
MUTTER_X_DISPLAY = re.compile(r"Using public X11 display (:\d+)")


class _Compositor:
    """What both compositors share: a runtime folder of their own, the process, its log, the way out.

    A subclass names itself (`name`) and, in start(), makes the runtime
    folder and calls _run.
    """

    name = None

    def __init__(self, log_path):
        self.log_path = Path(log_path)
        self.display = None
        self.env = {}
        self._process = None
        self._runtime = None

    def _make_runtime(self):
        self._runtime = tempfile.TemporaryDirectory(prefix=f"krampliki-{self.name}-")
        return Path(self._runtime.name)

    def _run(self, command, env, ready, what):
        """Starts `command` and waits until `ready()` holds; stops it again if it never does."""
        try:
            with open(self.log_path, "wb") as log:
                self._process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                                 stderr=subprocess.STDOUT, start_new_session=True)
        except FileNotFoundError as error:
            raise HarnessError(f"{self.name} is not installed (tools/install-deps.sh desktops installs it)") from error
        try:
            wait_for(ready, START_TIMEOUT, what)
        except BaseException:
            self.stop()
            raise

    def _still_running(self):
        if self._process.poll() is not None:
            raise HarnessError(f"{self.name} ended as it started:\n"
                               f"{self.log_path.read_text(errors='replace')[-2000:]}")

    def stop(self):
        if self._process is not None:
            end_process_group(self._process)
            self._process = None
        if self._runtime is not None:
            self._runtime.cleanup()
            self._runtime = None


class MutterWayland(_Compositor):
    """The screen for a Session: `monitors` are sizes such as "1920x1080", laid out left to right.

    What it shows is the one window whose instance (WM_CLASS's first name) is `app_id`.
    """

    name = "mutter"

    def __init__(self, monitors, log_path, app_id):
        super().__init__(log_path)
        self.monitors = monitors
        self.app_id = app_id

    def start(self):
        runtime = self._make_runtime()
        runtime.chmod(0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        env["XDG_RUNTIME_DIR"] = str(runtime)
        command = ["dbus-run-session", "--", "mutter", "--wayland", "--headless"]
        for size in self.monitors:
            command += ["--virtual-monitor", size]
        self._run(command, env, lambda: self._find_xwayland(runtime), "mutter to start Xwayland")

    def _find_xwayland(self, runtime):
        """True once mutter has named its Xwayland's display and that server answers."""
        self._still_running()
        auth = sorted(runtime.glob(".mutter-Xwaylandauth.*"))
        named = MUTTER_X_DISPLAY.search(self.log_path.read_text(errors="replace"))
        if not auth or not named:
            return False
        env = {**os.environ, "DISPLAY": named.group(1), "XAUTHORITY": str(auth[0])}
        if subprocess.run(["xrandr", "--listmonitors"], env=env, capture_output=True, timeout=10).returncode != 0:
            return False
        self.display = named.group(1)
        self.env = {"XAUTHORITY": str(auth[0])}
        return True

    def capture(self, session):
        return _capture_one_x_window(session, self.app_id)

    @staticmethod
    def input(session):
        return XTestInput(session)


def _capture_one_x_window(session, instance):
    """The X window of that instance; black while there is none. A second shown window of it fails the case."""
    window = x_windows.one_visible_window(session, instance=instance)
    if window is None:
        return Image(session.width, session.height, bytes(session.width * session.height * 3))
    return capture_x_window(session, window)


# The user sway runs as when the harness is root.
SWAY_USER = "krampliki-desktop"
# sway names its Xwayland's display in the environment of what it runs. It
# draws the pointer into the output itself, where grim sees it; hidden once
# it rests, the pointer spoils no comparison of a screenshot.
SWAY_CONFIG = """\
xwayland force
exec printenv DISPLAY > {runtime}/xwayland-display
output HEADLESS-1 mode {width}x{height} scale {scale}
seat * hide_cursor 100
"""


def _unprivileged_user():
    """SWAY_USER, made a system user without a home or a shell the first time it is needed."""
    try:
        pwd.getpwnam(SWAY_USER)
    except KeyError:
        done = subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", SWAY_USER],
                              capture_output=True, text=True, timeout=30)
        # Another case may have made it in the meantime.
        if done.returncode != 0 and "already exists" not in done.stderr:
            raise HarnessError(f"cannot make the user {SWAY_USER} for sway: {done.stderr.strip()}")
    return pwd.getpwnam(SWAY_USER)


class Sway(_Compositor):
    """The screen for a Session: sway on one headless output of width x height pixels at `scale`.

    At a scale above 1 the output is width / scale of the compositor's
    logical units across, in which X clients (through Xwayland) see it and
    which sway enlarges; the game draws natively in the output's own pixels
    all the same. With `x_client` (an instance, WM_CLASS's first name) the
    screenshots are of that X client's one window as Xwayland holds it,
    before sway enlarges it. With `wayland_input` (the path of the tool built from wayland_input.c)
    the session's input goes to native Wayland clients; without, to
    Xwayland's clients. `extra_config` ends sway's configuration.
    """

    name = "sway"

    def __init__(self, width, height, log_path, wayland_input=None, extra_config="", scale=1, x_client=None):
        super().__init__(log_path)
        self.width = width
        self.height = height
        self.scale = scale
        self.x_client = x_client
        self.wayland_input = wayland_input
        self.extra_config = extra_config

    def start(self):
        runtime = self._make_runtime()
        config = runtime / "config"
        config.write_text(SWAY_CONFIG.format(width=self.width, height=self.height, scale=self.scale, runtime=runtime) + self.extra_config)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(runtime), "XDG_RUNTIME_DIR": str(runtime),
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        command = ["sway", "-c", str(config)]
        if os.geteuid() == 0:
            user = _unprivileged_user()
            for path in (runtime, config):
                os.chown(path, user.pw_uid, user.pw_gid)
            command = ["runuser", "-u", SWAY_USER, "--", "env", "-i", *(f"{k}={v}" for k, v in env.items()), *command]
        runtime.chmod(0o700)
        self._run(command, env, lambda: self._ready(runtime), "sway to start with Xwayland")

    def _ready(self, runtime):
        self._still_running()
        sockets = sorted(p.name for p in runtime.glob("wayland-*") if not p.name.endswith(".lock"))
        ipc = sorted(runtime.glob("sway-ipc.*.sock"))
        named = runtime / "xwayland-display"
        display = named.read_text().strip() if named.exists() else ""
        if not sockets or not ipc or not display:
            return False
        if not self._admit(display):
            return False
        self.display = display
        self.env = {"XDG_RUNTIME_DIR": str(runtime), "WAYLAND_DISPLAY": sockets[0], "SWAYSOCK": str(ipc[0])}
        return True

    @staticmethod
    def _admit(display):
        """Lets this process's user into sway's Xwayland, which admits only sway's user; False until it can."""
        if os.geteuid() != 0:
            return True
        user = pwd.getpwuid(os.geteuid()).pw_name
        done = subprocess.run(["runuser", "-u", SWAY_USER, "--", "env", f"DISPLAY={display}",
                               "xhost", f"+si:localuser:{user}"], capture_output=True, timeout=10)
        return done.returncode == 0

    @property
    def dpi(self):
        """The density a native client reads from the output: 96 pixels per inch times the scale."""
        return round(96 * self.scale)

    def capture(self, session):
        if self.x_client is not None:
            return _capture_one_x_window(session, self.x_client)
        # grim takes the output at its own pixels, whatever its scale.
        return Image.from_ppm(run_tool(["grim", "-t", "ppm", "-"], session.env()))

    def input(self, session):
        if self.wayland_input is None:
            return XTestInput(session)
        return WaylandInput(session, self.wayland_input)


class WaylandInput:
    """The pointer and keyboard of a headless wlroots compositor, for its native Wayland clients.

    Both are virtual devices held by the wayland_input tool, which works them
    as asked. sway's own `seat - cursor` commands are no substitute: they
    send no motion while a button is held, so nothing can be dragged with them.
    """

    grabs_visible = False

    def __init__(self, session, tool):
        self._session = session
        try:
            self._tool = subprocess.Popen([str(Path(tool).resolve()), str(session.width), str(session.height)], env=session.env(),
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          text=True)
        except FileNotFoundError as error:
            raise HarnessError(f"the Wayland input tool {tool} is missing") from error
        self._answer()

    def _answer(self):
        line = self._tool.stdout.readline()
        if line != "ok\n":
            self._tool.kill()
            raise HarnessError(f"the Wayland input tool failed: {self._tool.stderr.read().strip()}")

    def _command(self, text):
        self._tool.stdin.write(text + "\n")
        self._tool.stdin.flush()
        self._answer()

    def move(self, x, y):
        self._command(f"move {x} {y}")

    def press(self, button):
        self._only_left(button)
        self._command("press")

    def release(self, button):
        self._only_left(button)
        self._command("release")

    @staticmethod
    def _only_left(button):
        if button != 1:
            raise HarnessError("the Wayland pointer has a left button only")

    def key(self, *names):
        for name in names:
            self._command(f"key {name}")

    def close(self):
        if self._tool.poll() is None:
            self._tool.stdin.close()
            try:
                self._tool.wait(3)
            except subprocess.TimeoutExpired:
                self._tool.kill()
