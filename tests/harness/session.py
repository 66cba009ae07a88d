"""The session a case works in: a screen, the programs launched on it, a pointer, a keyboard and a camera.

Every screenshot a case looks at is kept as a PNG under the case's output
folder, so a failure can be seen, not just read about.
"""

import os
import subprocess
import time
from pathlib import Path

from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.processes import run_tool
from tests.harness.program import Program
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for
from tests.harness.xvfb import VirtualScreen, XVFB_OUTPUT


class Session:
    """A virtual screen with the programs launched on it, a pointer, a keyboard and a camera."""

    def __init__(self, width, height, out_dir, desktop=None, monitors=(), screen=None):
        """`desktop`, when given, is started on the screen before anything else (see desktop.py).

        `monitors` splits the screen into monitors as some drivers and remote
        desktops do, each an xrandr --setmonitor triple: name, geometry
        ("1920/508x1080/286+0+0") and output ("screen", or "none").

        `screen` is the display to use instead of an Xvfb of that size: an
        object with start(), stop(), `display` (its X server), `env` (more
        variables for its clients), capture(session), the Image it shows, and
        input(session), its pointer and keyboard (see x_input.XTestInput).
        """
        self.width = width
        self.height = height
        self._monitors = monitors
        self._modes = {f"{width}x{height}"}
        self.out_dir = Path(out_dir)
        self.screen = screen or VirtualScreen(width, height, self.out_dir / "xvfb.log")
        self._desktop_kind = desktop
        self.desktop = None
        self._programs = []
        self._shots = 0
        self._blank = None
        self._pointer = None
        self._input = None

    def __enter__(self):
        self.out_dir.mkdir(parents=True, exist_ok=True)
        self.screen.start()
        try:
            self._input = self.screen.input(self)
            for monitor in self._monitors:
                self._xrandr("--setmonitor", *monitor)
            if self._desktop_kind is not None:
                self.desktop = self._desktop_kind.start(self)
            # What the screen shows before the program: the empty screen, or the desktop.
            self._blank = self.screenshot()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        # The programs before the desktop they run on, the screen last.
        for program in reversed(self._programs):
            program.stop()
        if self.desktop is not None:
            self.desktop.stop()
        if self._input is not None:
            self._input.close()
        self.screen.stop()

    def env(self, overrides=None, unset=()):
        """This process's environment pointed at the virtual screen, with `overrides` and without `unset`."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY")}
        env["DISPLAY"] = self.screen.display
        env.update(self.screen.env)
        env.update(overrides or {})
        for name in unset:
            env.pop(name, None)
        return env

    # programs

    def launch(self, command, env=None, unset=(), cwd=None, name="program"):
        """Starts `command` (a list: the program, or a launcher and the program) on this screen."""
        program = Program(command, self.env(env, unset), cwd,
                          self.out_dir / f"{name}-{len(self._programs) + 1}.log")
        self._programs.append(program)
        return program

    @property
    def empty_screen(self):
        """The screen as it was before any program was launched: blank, or the desktop alone."""
        return self._blank

    def wait_for_first_frame(self, program, timeout=DEFAULT_TIMEOUT):
        """Waits until something has been drawn over the empty screen; returns that screenshot."""
        def drawn():
            check(program.running(), f"the program ended before showing anything:\n{program.output()}")
            shot = self.screenshot()
            return None if shot.same_as(self._blank) else shot
        shot = wait_for(drawn, timeout, "the first frame")
        self.save(shot, "first-frame")
        return shot

    # camera

    def screenshot(self):
        """What the screen shows (see the screen's capture)."""
        return self.screen.capture(self)

    def save(self, image, label):
        """Keeps `image` as NN-label.png so the case's screenshots read in order."""
        self._shots += 1
        path = self.out_dir / f"{self._shots:02d}-{label}.png"
        image.save_png(path)
        return path

    def wait_until(self, condition, label, timeout=DEFAULT_TIMEOUT):
        """Takes screenshots until `condition(image)` holds; keeps the last one either way.

        `condition` returns True, or a text saying what is wrong (kept for the
        failure message), so a timeout names what was last seen.
        """
        image, why = None, "no screenshot was taken"

        def holds():
            nonlocal image, why
            image = self.screenshot()
            verdict = condition(image)
            why = verdict or "the check failed"
            return verdict is True
        try:
            wait_for(holds, timeout, label)
        except CheckFailed:
            path = self.save(image, label + "-FAILED") if image else None
            raise CheckFailed(f"{label}: {why} (screenshot {path})") from None
        self.save(image, label)
        return image

    def pointer_grabbed(self, probe):
        """None when no client holds the pointer grabbed on this screen, else who does, as the probe says.

        `probe` is the pointer_grab_probe program: it tries to grab the pointer
        itself and gives it back at once.
        """
        try:
            done = subprocess.run([str(probe)], env=self.env(), capture_output=True, text=True,
                                  timeout=DEFAULT_TIMEOUT)
        except FileNotFoundError as error:
            raise HarnessError(f"the pointer grab probe {probe} is missing") from error
        if done.returncode not in (0, 1):
            raise HarnessError(f"the pointer grab probe failed: {(done.stdout + done.stderr).strip()}")
        return None if done.returncode == 0 else done.stdout.strip()

    # the screen's resolution

    def _xrandr(self, *args):
        run_tool(["xrandr", *args], self.env())

    def switch_screen_size(self, width, height):
        """Changes the screen's resolution, as a person does in the display settings.

        Xvfb offers only the size it started with and cannot grow beyond it;
        a smaller size is added as a mode of its one output first.
        """
        name = f"{width}x{height}"
        if name not in self._modes:
            # Xvfb ignores the timings; these are merely valid ones.
            timings = [str(v) for v in (width, width + 8, width + 16, width + 24,
                                        height, height + 1, height + 2, height + 3)]
            self._xrandr("--newmode", name, f"{(width + 24) * (height + 3) * 60 / 1e6:.2f}", *timings)
            self._xrandr("--addmode", XVFB_OUTPUT, name)
            self._modes.add(name)
        self._xrandr("--output", XVFB_OUTPUT, "--mode", name)
        self.width, self.height = width, height

    # pointer and keyboard

    @property
    def pointer(self):
        """Where this session last put the pointer, or None."""
        return self._pointer

    @property
    def input(self):
        """The screen's input, for what only some screens offer (a touch screen's fingers)."""
        return self._input

    @property
    def grabs_visible(self):
        """Whether a pointer grab by one client can be seen, and suffered, by the others."""
        return self._input.grabs_visible

    def move(self, x, y):
        if self._pointer == (x, y):
            return
        self._input.move(x, y)
        self._pointer = (x, y)

    def press(self, button=1):
        self._input.press(button)

    def release(self, button=1):
        self._input.release(button)

    def click(self, x, y, button=1, hold=0.05):
        self.move(x, y)
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def press_and_move(self, start, end, steps=8, pause=0.03, button=1):
        """Presses at `start` and moves to `end` in `steps` even steps with a pause after each, still holding.

        The pauses let a program that follows the pointer on a timer see the
        way, as it would under a hand.
        """
        if steps < 1:
            raise HarnessError("a move needs at least one step")
        self.move(*start)
        time.sleep(pause)
        self.press(button)
        time.sleep(pause)
        for step in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * step // steps,
                      start[1] + (end[1] - start[1]) * step // steps)
            time.sleep(pause)

    def drag(self, start, end, steps=8, pause=0.03, button=1):
        """Presses at `start`, moves to `end` in steps as press_and_move does, and lets go there."""
        self.press_and_move(start, end, steps, pause, button)
        self.release(button)

    def key(self, *names):
        """Presses and releases each key or chord in turn, in X's names joined by "+" ("Return", "alt+F4")."""
        self._input.key(*names)
