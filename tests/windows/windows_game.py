"""The Windows program under Wine on a harness Session, and what the checks do to it: start it, wait for what
its screen shows, carry its bugs, read its windows, and stop it."""

import subprocess
from pathlib import Path

from tests.e2e import board
from tests.harness.checks import CheckFailed, check
from tests.harness.waiting import wait_for
from tests.windows import scene_checks as windows_screen

# Wine starts slowly, the more so the first time in a prefix.
START_TIMEOUT = 60.0
STEP_TIMEOUT = 20.0
# Wine, without a window manager, waits up to two seconds for each window to
# be withdrawn as the program ends.
EXIT_TIMEOUT = 20.0
DRAG_PAUSE = 0.05


class WindowsGame:
    """The .exe under Wine, with what the checks do to it."""

    def __init__(self, session, wine, exe, assets):
        self.session = session
        self.wine = wine
        self.exe = exe
        self.guk = (Path(assets) / "guk.wav").read_bytes()
        self.pictures = board.Pictures(assets)
        self.program = None

    def start(self, name, exe=None):
        self.program = self.wine.launch(exe or self.exe, name)

    def stop(self):
        if self.program:
            self.program.stop()
            self.program = None

    def running(self):
        """True while the program runs; one that another program started (an installer) counts as running."""
        if self.program and not self.program.running():
            raise CheckFailed(f"the program ended unexpectedly:\n{self.program.output()[-2000:]}")
        return True

    def wait_until(self, condition, label, timeout=STEP_TIMEOUT, layout=windows_screen.LAYOUT):
        """Waits until `condition(board.Screen)` holds, failing at once if the program ends."""
        def alive_and(image):
            self.running()
            return condition(board.Screen(image, layout, self.pictures))
        return self.session.wait_until(alive_and, label, timeout)

    def wait_for_scene(self):
        self.wait_until(windows_screen.scene, "scene", START_TIMEOUT)

    def start_playable(self, name, scene=windows_screen.scene, label="scene"):
        """Starts the game, waits until `scene(board.Screen)` holds, then until a press on a bug would carry it.

        A press comes to nothing until the start-up step, about a second in,
        has read where the bugs and slots are; the sound file it writes says
        it has run.
        """
        temp = self.wine.user_variable("TEMP")
        (self.wine.unix_path(temp) / "guk.wav").unlink(missing_ok=True)
        self.start(name)
        self.wait_until(scene, label, START_TIMEOUT)
        self.wait_for_sound_file(temp)

    def wait_for_sound_file(self, windows_folder):
        path = self.wine.unix_path(windows_folder) / "guk.wav"
        wait_for(lambda: self.running() and path.is_file() and path.read_bytes() == self.guk, STEP_TIMEOUT,
                 f"{path} to hold exactly the bytes of assets/guk.wav")

    def click_exit_picture(self, layout=windows_screen.LAYOUT):
        picture = layout.exit_box
        self.session.click(picture.left + picture.width // 2, picture.top + picture.height // 2)

    def drag_bug(self, bug, slot):
        layout = windows_screen.LAYOUT
        self.session.drag(layout.grip(bug), layout.slot_centre(slot), steps=8, pause=DRAG_PAUSE)

    def expect_exit_code(self, code):
        got = self.program.wait_exit(EXIT_TIMEOUT)
        check(got == code, f"exit code {got}, expected {code}")

    def _x_tool(self, *args):
        return subprocess.run(args, env=self.session.env(), capture_output=True, text=True, timeout=STEP_TIMEOUT)

    def visible_x_windows(self, title):
        done = self._x_tool("xdotool", "search", "--onlyvisible", "--name", f"^{title}$")
        return done.stdout.split() if done.returncode == 0 else []

    def error_box_shown(self):
        return bool(self.visible_x_windows(board.ERROR_BOX_TITLE))

    def x_window_icon(self, title):
        """(width, height, ARGB pixels) of the largest icon of the visible X window of that title."""
        windows = self.visible_x_windows(title)
        check(len(windows) == 1, f"{len(windows)} visible windows are called {title}")
        done = self._x_tool("xprop", "-id", windows[0], "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
        values = done.stdout.partition("=")[2].split(",")
        check(done.returncode == 0 and len(values) > 2, f"the window has no icon: {done.stdout.strip()}")
        numbers = [int(v) for v in values]
        icons = []
        while len(numbers) >= 2:
            width, height = numbers[0], numbers[1]
            icons.append((width, height, numbers[2:2 + width * height]))
            numbers = numbers[2 + width * height:]
        return max(icons, key=lambda icon: icon[0] * icon[1])

    def wait_for_error_box(self, label):
        """Waits for the error box and gives it the keyboard.

        Giving the focus to a new window is a window manager's job, and the
        virtual screen has none; without it the keys would go to whatever
        lies under the pointer.
        """
        wait_for(lambda: self.running() and self.error_box_shown(), STEP_TIMEOUT, f"the error box \"{label}\"")
        self.session.save(self.session.screenshot(), label)
        box = self.visible_x_windows(board.ERROR_BOX_TITLE)
        check(len(box) == 1, f"{len(box)} error boxes are shown at once")
        done = self._x_tool("xdotool", "windowfocus", "--sync", box[0])
        check(done.returncode == 0, f"the error box cannot take the keyboard: {done.stderr.strip()}")
