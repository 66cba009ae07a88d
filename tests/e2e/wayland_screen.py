"""GNOME's Wayland session for X11 programs: mutter as a headless Wayland compositor, with Xwayland.

Most families log in to a Wayland session, where the game, an X11 program,
runs through Xwayland. Here mutter runs headless with virtual monitors of the
sizes a case asks for (from Debian's packages, tools/install-deps.sh
desktops), in a D-Bus session and a runtime folder of its own, and starts
Xwayland; the case's programs are its X clients. Xwayland is rootless: its
root window shows nothing, so screenshots are taken of one window, by title.
"""

import os
import re
import subprocess
import tempfile
import time
from pathlib import Path

import x_windows
from harness import HarnessError, end_process_group, wait_for

X11_SOCKETS = Path("/tmp/.X11-unix")
# mutter and Xwayland on a loaded two-core machine take a few seconds to come up.
START_TIMEOUT = 30.0


def _displays():
    return {int(m.group(1)) for name in os.listdir(X11_SOCKETS) if (m := re.fullmatch(r"X(\d+)", name))}


class MutterWayland:
    """The screen for a Session: `monitors` are sizes such as "1920x1080", laid out left to right."""

    def __init__(self, monitors, capture_title, log_path):
        self.monitors = monitors
        self.capture_title = capture_title
        self.log_path = Path(log_path)
        self.display = None
        self.env = {}
        self._process = None
        self._runtime = None

    def start(self):
        self._runtime = tempfile.TemporaryDirectory(prefix="krampliki-wayland-")
        runtime = Path(self._runtime.name)
        runtime.chmod(0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        env["XDG_RUNTIME_DIR"] = str(runtime)
        before = _displays() if X11_SOCKETS.exists() else set()
        command = ["dbus-run-session", "--", "mutter", "--wayland", "--headless"]
        for size in self.monitors:
            command += ["--virtual-monitor", size]
        try:
            with open(self.log_path, "wb") as log:
                self._process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                                 stderr=subprocess.STDOUT, start_new_session=True)
        except FileNotFoundError as error:
            raise HarnessError("mutter is not installed (tools/install-deps.sh desktops installs it)") from error
        try:
            wait_for(lambda: self._find_xwayland(runtime, before), START_TIMEOUT, "mutter to start Xwayland")
        except BaseException:
            self.stop()
            raise

    def _find_xwayland(self, runtime, before):
        if self._process.poll() is not None:
            raise HarnessError(f"mutter ended as it started:\n{self.log_path.read_text(errors='replace')[-2000:]}")
        auth = sorted(runtime.glob(".mutter-Xwaylandauth.*"))
        if not auth:
            return False
        # mutter listens on display numbers of its own choosing; its Xwayland
        # is the one whose outputs are XWAYLAND ones.
        for number in sorted(_displays() - before):
            env = {**os.environ, "DISPLAY": f":{number}", "XAUTHORITY": str(auth[0])}
            done = subprocess.run(["xrandr", "--listmonitors"], env=env, capture_output=True, text=True,
                                  timeout=10)
            if done.returncode == 0 and "XWAYLAND" in done.stdout:
                self.display = f":{number}"
                self.env = {"XAUTHORITY": str(auth[0])}
                return True
        time.sleep(0.1)
        return False

    def capture_target(self, session):
        return x_windows.one_visible_window(session, self.capture_title)

    def stop(self):
        if self._process is not None:
            end_process_group(self._process)
            self._process = None
        if self._runtime is not None:
            self._runtime.cleanup()
            self._runtime = None
