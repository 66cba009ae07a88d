"""Drives a real program on a virtual X screen the way a person at the mouse would.

A case gets a Session: a private Xvfb server of the size it asks for, a way to
launch any command on it (the Linux binary directly, or a Windows .exe through a
launcher such as wine), screenshots taken with ImageMagick's `import`, and the
pointer and keyboard driven through xdotool. Every screenshot a case looks at is
kept as a PNG under the case's output folder, so a failure can be seen, not just
read about.

Standard library only; needs Xvfb, xdotool and ImageMagick on the PATH.
"""

import argparse
import colorsys
import os
import select
import signal
import subprocess
import sys
import time
import traceback
import zlib
from dataclasses import dataclass
from pathlib import Path

# Long enough for a loaded two-core machine, short enough that a hung program
# fails its case quickly.
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05


class HarnessError(RuntimeError):
    """The test machinery itself failed (a server would not start, a tool is missing)."""


class CheckFailed(AssertionError):
    """The program under test did not do what the case expects."""


def check(condition, message):
    # Not `assert`: these checks must also run under `python -O`.
    if not condition:
        raise CheckFailed(message)


def wait_for(condition, timeout=DEFAULT_TIMEOUT, what="the condition", interval=POLL_INTERVAL):
    """Polls `condition` until it returns something truthy and returns that value.

    Waiting by polling rather than sleeping keeps fast machines fast and gives
    slow ones the whole timeout.
    """
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise CheckFailed(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


# --- pictures -----------------------------------------------------------------

def hsv(rgb):
    """Hue in degrees, saturation and value in 0..1."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    return h * 360, s, v


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def grown(self, by):
        """This box with `by` more pixels on every side."""
        return Box(self.left - by, self.top - by, self.width + 2 * by, self.height + 2 * by)

    def overlaps(self, other):
        return (self.left < other.right and other.left < self.right
                and self.top < other.bottom and other.top < self.bottom)

    def __str__(self):
        return f"{self.width}x{self.height} at ({self.left},{self.top})"


def _extent(points):
    points = list(points)
    if not points:
        return None
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return Box(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


class Image:
    """An RGB screenshot, 8 bits a channel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise HarnessError(f"{len(rgb)} bytes do not make a {width}x{height} RGB picture")
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        """Reads a binary PPM (P6) with a maximum value of 255."""
        fields = []
        at = 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at) + 1
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maxval != 255:
            raise HarnessError(f"expected an 8-bit binary PPM, got {magic!r} with maximum {maxval}")
        at += 1  # the single white-space byte before the samples
        return cls(width, height, bytes(data[at:at + width * height * 3]))

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"({x},{y}) lies outside the {self.width}x{self.height} screen")
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def points(self, box):
        """Every point of `box` that lies on the screen."""
        for y in range(max(box.top, 0), min(box.bottom, self.height)):
            for x in range(max(box.left, 0), min(box.right, self.width)):
                yield x, y

    def matching(self, box, colour):
        """The points of `box` whose pixel satisfies the predicate `colour`."""
        return [(x, y) for x, y in self.points(box) if colour(self.pixel(x, y))]

    def extent(self, box, colour):
        """The smallest box holding every point of `box` that satisfies `colour`, or None."""
        return _extent(self.matching(box, colour))

    def share(self, box, colour):
        """The fraction of the on-screen part of `box` that satisfies `colour`."""
        total = sum(1 for _ in self.points(box))
        return len(self.matching(box, colour)) / total if total else 0.0

    def crop(self, box):
        """The part of the picture under `box`, which must lie on it."""
        if box.left < 0 or box.top < 0 or box.right > self.width or box.bottom > self.height:
            raise HarnessError(f"{box} reaches beyond the {self.width}x{self.height} picture")
        if (box.left, box.top, box.width, box.height) == (0, 0, self.width, self.height):
            return self
        stride = self.width * 3
        rows = (self.rgb[y * stride + box.left * 3:y * stride + box.right * 3] for y in range(box.top, box.bottom))
        return Image(box.width, box.height, b"".join(rows))

    def same_as(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def difference(self, expected):
        """None when both pictures are the same to the last bit, else a text saying where and how they differ."""
        if (self.width, self.height) != (expected.width, expected.height):
            return (f"the screen measures {self.width}x{self.height}, "
                    f"the expected picture {expected.width}x{expected.height}")
        if self.rgb == expected.rgb:
            return None
        stride = self.width * 3
        differing = []
        for y in range(self.height):
            row, wanted = self.rgb[y * stride:(y + 1) * stride], expected.rgb[y * stride:(y + 1) * stride]
            if row != wanted:
                differing += [(x, y) for x in range(self.width) if row[3 * x:3 * x + 3] != wanted[3 * x:3 * x + 3]]
        x, y = differing[0]
        return (f"{len(differing)} pixels differ, within {_extent(differing)}; the first at ({x},{y}) shows "
                f"{self.pixel(x, y)} instead of {expected.pixel(x, y)}")

    def save_png(self, path):
        """Writes an 8-bit RGB PNG, every row unfiltered (quick to write, any viewer reads it)."""
        stride = self.width * 3
        raw = b"".join(b"\x00" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return (len(body).to_bytes(4, "big") + kind + body
                    + zlib.crc32(kind + body).to_bytes(4, "big"))

        header = self.width.to_bytes(4, "big") + self.height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
        Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                               + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


class Picture:
    """A picture file brought to the size it is shown at, to find on the screen.

    ImageMagick scales it with a box filter, an area average like the
    program's own, so away from edges both agree closely. Pixels near the
    picture's outline blend with whatever lies beneath and are left out.
    """

    def __init__(self, path, width, height, env=None):
        self.path = Path(path)
        self.width = width
        self.height = height
        self.rgba = run_tool(["convert", str(self.path), "-filter", "Box", "-resize", f"{width}x{height}!",
                               "-depth", "8", "rgba:-"], env or os.environ)
        if len(self.rgba) != width * height * 4:
            raise HarnessError(f"ImageMagick gave {len(self.rgba)} bytes for {self.path} at {width}x{height}")
        # A few thousand points spread over the picture are plenty to tell
        # whether it stands where it should.
        step = max(1, int((width * height / 3000) ** 0.5))
        self.samples = [(x, y) for y in range(step // 2, height, step) for x in range(step // 2, width, step)
                        if self._opaque_around(x, y)]

    def _alpha(self, x, y):
        return self.rgba[4 * (y * self.width + x) + 3]

    def _opaque_around(self, x, y, reach=2):
        return all(0 <= nx < self.width and 0 <= ny < self.height and self._alpha(nx, ny) >= 250
                   for ny in range(y - reach, y + reach + 1) for nx in range(x - reach, x + reach + 1))

    def extent(self, least_alpha=128):
        """The smallest box holding every pixel at least half opaque: where the picture's ink lies."""
        return _extent((x, y) for y in range(self.height) for x in range(self.width)
                       if self._alpha(x, y) >= least_alpha)

    def opaque(self, x, y):
        """Whether the picture's pixel at (x, y) lets nothing beneath show through."""
        return self._alpha(x, y) >= 250

    def extent_of(self, colour):
        """The smallest box holding every opaque pixel that satisfies the predicate `colour`, or None."""
        return _extent((x, y) for y in range(self.height) for x in range(self.width)
                       if self.opaque(x, y) and colour(self.pixel(x, y)))

    def pixel(self, x, y):
        at = 4 * (y * self.width + x)
        return tuple(self.rgba[at:at + 3])


def match_share(image, picture, left, top, tolerance=32, hidden=()):
    """The share of the picture's sample points, at (left, top) on `image`, that show its colour.

    Points on `hidden` boxes (covered by something drawn later) and off the
    screen are left out.
    """
    seen = matched = 0
    for px, py in picture.samples:
        x, y = left + px, top + py
        if not (0 <= x < image.width and 0 <= y < image.height):
            continue
        if any(box.left <= x < box.right and box.top <= y < box.bottom for box in hidden):
            continue
        seen += 1
        if max(abs(a - b) for a, b in zip(image.pixel(x, y), picture.pixel(px, py))) <= tolerance:
            matched += 1
    return matched / seen if seen else 0.0


def picture_at(image, picture, left, top, least_share=0.85, hidden=(), search=4):
    """True, or why not: `picture` is drawn with its top-left corner at (left, top).

    Besides matching there, it must match better there than two to `search`
    pixels away along either axis, so a picture that stands a few pixels off
    is caught even though most of it would still look alike.
    """
    def share(dx, dy):
        return match_share(image, picture, left + dx, top + dy, hidden=hidden)
    here = share(0, 0)
    if here < least_share:
        return (f"{picture.path.name} does not show at ({left},{top}): {here:.0%} of it matches, "
                f"expected {least_share:.0%}")
    for distance in range(2, search + 1):
        for dx, dy in ((distance, 0), (-distance, 0), (0, distance), (0, -distance)):
            there = share(dx, dy)
            if there >= here:
                return (f"{picture.path.name} matches as well at ({left + dx},{top + dy}) ({there:.0%}) "
                        f"as at ({left},{top}) ({here:.0%})")
    return True


# --- processes ----------------------------------------------------------------

def run_tool(args, env, timeout=DEFAULT_TIMEOUT):
    try:
        done = subprocess.run(args, env=env, capture_output=True, timeout=timeout)
    except FileNotFoundError as error:
        raise HarnessError(f"{args[0]} is not installed (tools/install-deps.sh installs it)") from error
    if done.returncode != 0:
        raise HarnessError(f"{' '.join(map(str, args))} failed with {done.returncode}: "
                           f"{done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def end_process_group(process, grace=3.0):
    """Stops a process started in its own session, with everything it started."""
    if process.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(wait)
            return
        except subprocess.TimeoutExpired:
            continue


# The one RandR output Xvfb has.
XVFB_OUTPUT = "screen"


def start_x_server(command, log_path, timeout=DEFAULT_TIMEOUT):
    """Starts the X server `command` (its program and options) in a session of its own.

    Returns the process and the display it took. -displayfd makes the server
    choose a free display and write its number once it accepts connections:
    no guessing, no race with other servers. Its chatter goes to `log_path`:
    a pipe nobody reads would stall the server.
    """
    name = command[0]
    reader, writer = os.pipe()
    try:
        with open(log_path, "wb") as log:
            process = subprocess.Popen([name, "-displayfd", str(writer), *command[1:]], pass_fds=(writer,),
                                       stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
    except FileNotFoundError as error:
        os.close(reader)
        raise HarnessError(f"{name} is not installed (tools/install-deps.sh installs it)") from error
    finally:
        os.close(writer)
    try:
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([reader], [], [], left)[0]:
                raise HarnessError(f"{name} gave no display number within {timeout} s")
            piece = os.read(reader, 16)
            if not piece:
                message = Path(log_path).read_text(errors="replace").strip()
                raise HarnessError(f"{name} ended before it was ready: {message}")
            number += piece
    except BaseException:
        end_process_group(process)
        raise
    finally:
        os.close(reader)
    return process, f":{int(number)}"


class VirtualScreen:
    """An Xvfb server on a display number it picks itself, so cases can run side by side."""

    def __init__(self, width, height, log_path):
        self.width = width
        self.height = height
        self.log_path = Path(log_path)
        self.display = None
        self._process = None

    def start(self, timeout=DEFAULT_TIMEOUT):
        self._process, self.display = start_x_server(
            ["Xvfb", "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            self.log_path, timeout)

    def stop(self):
        if self._process is not None:
            end_process_group(self._process)
            self._process = None

    # Its clients need nothing but DISPLAY, and the root window shows all.
    env = {}

    @staticmethod
    def capture(session):
        return capture_x_window(session, "root")

    @staticmethod
    def input(session):
        return XTestInput(session)


def capture_x_window(session, target):
    """What X window `target` (an id, or "root") shows, as ImageMagick's import reads it."""
    return Image.from_ppm(run_tool(["import", "-window", str(target), "-depth", "8", "ppm:-"], session.env()))


class XTestInput:
    """The pointer and keyboard of an X server, worked through xdotool (the XTEST extension)."""

    # What a client that grabs the pointer does to the others can be seen here.
    grabs_visible = True

    def __init__(self, session):
        self._session = session

    def _xdotool(self, *args):
        run_tool(["xdotool", *map(str, args)], self._session.env())

    def move(self, x, y):
        # xdotool's --sync waits for the pointer to move; the session never
        # asks for a move to where the pointer already is.
        self._xdotool("mousemove", "--sync", x, y)

    def press(self, button):
        self._xdotool("mousedown", button)

    def release(self, button):
        self._xdotool("mouseup", button)

    def key(self, *names):
        self._xdotool("key", "--clearmodifiers", *names)

    def close(self):
        pass


class Program:
    """One launched command: the process, its log, its exit."""

    def __init__(self, command, env, cwd, log_path):
        self.command = [str(part) for part in command]
        self.log_path = Path(log_path)
        self._log = open(self.log_path, "wb")
        try:
            self._process = subprocess.Popen(self.command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                             stdout=self._log, stderr=subprocess.STDOUT,
                                             start_new_session=True)
        except BaseException:
            self._log.close()
            raise

    @property
    def pid(self):
        return self._process.pid

    def running(self):
        return self._process.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The exit code; fails the case if the process is still running after `timeout`."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"{self.command[-1]} still runs {timeout:.1f} s later") from None

    def output(self):
        """What the program has printed so far."""
        if not self._log.closed:
            self._log.flush()
        return self.log_path.read_text(errors="replace")

    def stop(self):
        end_process_group(self._process)
        self._log.close()


# --- the session a case works in ----------------------------------------------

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
        input(session), its pointer and keyboard (see XTestInput).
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


# --- a run of many checks -----------------------------------------------------

class Report:
    """Runs named checks, printing one PASS or FAIL line for each, and the summary at the end.

    A check fails on a CheckFailed, a HarnessError, a failed file or process
    operation, or an error of a type in `expected_errors`, with that error's
    text; any other exception is a fault of the checks themselves and still
    ends in a FAIL line, named by its type.
    """

    def __init__(self, expected_errors=()):
        self.passed = 0
        self.failed = 0
        self._expected = (CheckFailed, HarnessError, OSError, subprocess.SubprocessError, *expected_errors)

    def fail(self, name, why):
        print(f"FAIL {name}: {why}", flush=True)
        self.failed += 1

    def check(self, name, step):
        try:
            step()
        except self._expected as error:
            self.fail(name, error)
            return False
        except Exception as error:
            self.fail(name, f"{type(error).__name__}: {error}")
            return False
        print(f"PASS {name}", flush=True)
        self.passed += 1
        return True

    def sequence(self, steps):
        """Steps of one run, each relying on the state the one before left."""
        for i, (name, step) in enumerate(steps):
            if not self.check(name, step):
                for later, _ in steps[i + 1:]:
                    self.fail(later, f"not reached (\"{name}\" failed)")
                return

    def finish(self):
        """Prints "N passed, M failed" and gives the exit code: 1 when anything failed."""
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0


# --- running named cases ------------------------------------------------------

@dataclass
class Case:
    """What one case needs to know: how to start the program and where to keep what it saw."""

    command: list
    out_dir: Path
    options: argparse.Namespace

    def session(self, width, height, desktop=None, monitors=(), screen=None):
        return Session(width, height, self.out_dir, desktop, monitors, screen)


def main(cases, add_arguments=None):
    """Runs the case named on the command line; exit code 0 when it passes, 1 when it fails.

    `cases` maps a case name to a function taking a Case. `--launcher` puts a
    command such as `wine` in front of the program, so the same cases can drive
    a Windows build.
    """
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--program", required=True, type=Path, help="the program under test")
    parser.add_argument("--launcher", action="append", default=[],
                        help="a word to put before the program (repeatable), e.g. wine")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    if add_arguments:
        add_arguments(parser)
    options = parser.parse_args()
    # The servers and programs run in sessions of their own, so a test runner
    # stopping this script (a timeout) would leave them behind; turn its
    # SIGTERM into an exit that runs the clean-up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"stopped by SIGTERM during {options.case}"))
    case = Case([*options.launcher, str(options.program.resolve())], options.out / options.case, options)
    # Only this run's screenshots, so none from an earlier run is mistaken for it.
    case.out_dir.mkdir(parents=True, exist_ok=True)
    for old in case.out_dir.glob("*.png"):
        old.unlink()
    started = time.monotonic()
    try:
        cases[options.case](case)
    except CheckFailed as failure:
        print(f"FAILED {options.case}: {failure}", file=sys.stderr)
        print(f"screenshots and logs: {case.out_dir}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        print(f"screenshots and logs: {case.out_dir}", file=sys.stderr)
        return 1
    print(f"passed {options.case} in {time.monotonic() - started:.1f} s")
    return 0
