"""A touch screen: Xorg with the dummy video driver, its input a touch screen and a keyboard made by Xorg.

Children play with fingers, and a finger reaches a program another way than
XTEST's pointer: the X server's touch events, which SDL turns into finger
events and mouse events of its own. There is no /dev/uinput here to make a
kernel device, but Xorg's `inputtest` input driver makes devices of its own,
each worked through a socket: a touch screen of five touches and a keyboard.
The dummy video driver draws into memory, so Xorg runs without a GPU.

The server runs as root (Xorg takes a configuration file by absolute path
only from root), with its configuration and the devices' sockets in a
private temporary folder, on a display number it picks itself, and ends by
its process group. Needs xserver-xorg-core and xserver-xorg-video-dummy
(tools/install-deps.sh touch).
"""

import math
import socket
import struct
import tempfile
import time
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.processes import end_process_group, run_tool
from tests.harness.waiting import wait_for
from tests.harness.x_server import capture_x_window, start_x_server

# The touch screen's axes, as the driver sets them up; the server spreads
# them over the whole screen.
AXIS_RANGE = 0x10000
TOUCHES = 5

CONFIG = """\
Section "ServerFlags"
  Option "AutoAddDevices" "false"
EndSection

Section "Device"
  Identifier "memory"
  Driver "dummy"
  VideoRam {video_ram_kib}
EndSection

Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "{mode}" {modeline}
EndSection

Section "Screen"
  Identifier "screen"
  Device "memory"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "{mode}"
    Virtual {width} {height}
  EndSubSection
EndSection

Section "InputDevice"
  Identifier "touch screen"
  Driver "inputtest"
  Option "DeviceType" "Touch"
  Option "TouchCount" "{touches}"
  Option "SocketPath" "{touch_socket}"
EndSection

Section "InputDevice"
  Identifier "keyboard"
  Driver "inputtest"
  Option "DeviceType" "Keyboard"
  Option "SocketPath" "{keyboard_socket}"
EndSection

Section "ServerLayout"
  Identifier "touch screen only"
  Screen "screen"
  InputDevice "touch screen" "CorePointer"
  InputDevice "keyboard" "CoreKeyboard"
EndSection
"""


def modeline(width, height, refresh=60):
    """A mode of exactly width x height (cvt would round the width up to a multiple of 8).

    The dummy driver shows nothing, so any valid timings do: a short blank
    after the visible pixels and rows.
    """
    h_total, v_total = width + 24, height + 3
    clock_mhz = h_total * v_total * refresh / 1e6
    return (f"{clock_mhz:.2f} {width} {width + 8} {width + 16} {h_total} "
            f"{height} {height + 1} {height + 2} {v_total}")


class TouchScreen:
    """The screen for a Session: Xorg of width x height with a touch screen and a keyboard.

    Its Xorg log goes to `log_path`, the server's own output beside it.
    """

    def __init__(self, width, height, log_path):
        self.width = width
        self.height = height
        self.log_path = Path(log_path)
        self.display = None
        self.touch_socket = None
        self.keyboard_socket = None
        self._folder = None
        self._process = None

    def start(self):
        self._folder = tempfile.TemporaryDirectory(prefix="krampliki-touch-")
        folder = Path(self._folder.name)
        self.touch_socket = folder / "touch.socket"
        self.keyboard_socket = folder / "keyboard.socket"
        config = folder / "xorg.conf"
        config.write_text(CONFIG.format(
            width=self.width, height=self.height, mode=f"{self.width}x{self.height}",
            modeline=modeline(self.width, self.height),
            # The frame at 32 bits a pixel, in KiB, and a little over.
            video_ram_kib=self.width * self.height * 4 // 1024 + 1024,
            touches=TOUCHES, touch_socket=self.touch_socket, keyboard_socket=self.keyboard_socket))
        try:
            self._process, self.display = start_x_server(
                ["Xorg", "-config", str(config), "-logfile", str(self.log_path), "-noreset", "-nolisten", "tcp",
                 "-novtswitch", "-sharevts"],
                self.log_path.with_name(self.log_path.stem + "-output.log"))
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self._process is not None:
            end_process_group(self._process)
            self._process = None
        if self._folder is not None:
            self._folder.cleanup()
            self._folder = None

    # Its clients need nothing but DISPLAY, and the root window shows all.
    env = {}

    @staticmethod
    def capture(session):
        return capture_x_window(session, "root")

    def input(self, session):
        return TouchInput(self, session)


# --- the inputtest driver's socket protocol -----------------------------------
# Every message opens with its whole length in bytes and its kind, in the
# server's own byte order and alignment.

PROTOCOL_VERSION = (1, 0)
# What the client sends.
CLIENT_VERSION, WAIT_FOR_SYNC, KEY, TOUCH = 0, 1, 5, 6
# What the driver answers.
SERVER_VERSION, SYNC_FINISHED = 0, 1
# A touch's steps are XI2's event types.
TOUCH_BEGIN, TOUCH_UPDATE, TOUCH_END = 18, 19, 20

HEADER = struct.Struct("=II")
VERSION = struct.Struct("=IIHH")
KEY_EVENT = struct.Struct("=IIiI")
# The header, the touch's id and step, then the valuators: whether
# unaccelerated ones follow, a mask of the axes given, 64 values and 64
# unaccelerated ones (doubles, aligned to 8 bytes).
VALUATOR_COUNT = 64
TOUCH_EVENT = struct.Struct(f"=IIII I{VALUATOR_COUNT // 8}s4x {VALUATOR_COUNT}d{VALUATOR_COUNT}d")
# Axes 0 and 1: the touch's x and y.
XY_MASK = bytes([0b11]) + bytes(VALUATOR_COUNT // 8 - 1)

CONNECT_TIMEOUT = 10.0


class _Device:
    """One connection to an inputtest device, held for the whole session.

    The driver serves only its first client: once that one goes, it stops
    reading the socket, and Xorg spins. Each event is followed by a sync, so
    the server has handled it when the call returns.
    """

    def __init__(self, path):
        self._path = Path(path)
        self._socket = wait_for(self._connect, CONNECT_TIMEOUT, f"the input device's socket {self._path}")
        try:
            self._socket.sendall(VERSION.pack(VERSION.size, CLIENT_VERSION, *PROTOCOL_VERSION))
            kind, body = self._answer()
            major, minor = struct.unpack("=HH", body[:4]) if kind == SERVER_VERSION else (None, None)
            if (major, minor) < PROTOCOL_VERSION:
                raise HarnessError(f"the input device at {self._path} answered the version with {kind}: "
                                   f"{major}.{minor}")
        except BaseException:
            self._socket.close()
            raise

    def _connect(self):
        """A socket connected to the device, or None while the driver has not set it up."""
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.settimeout(CONNECT_TIMEOUT)
        try:
            connection.connect(str(self._path))
        except (FileNotFoundError, ConnectionRefusedError):
            connection.close()
            return None
        return connection

    def _receive(self, size):
        data = b""
        while len(data) < size:
            piece = self._socket.recv(size - len(data))
            if not piece:
                raise HarnessError(f"the input device at {self._path} closed its socket")
            data += piece
        return data

    def _answer(self):
        length, kind = HEADER.unpack(self._receive(HEADER.size))
        return kind, self._receive(length - HEADER.size)

    def send(self, message):
        self._socket.sendall(message)
        self._socket.sendall(HEADER.pack(HEADER.size, WAIT_FOR_SYNC))
        kind, _ = self._answer()
        if kind != SYNC_FINISHED:
            raise HarnessError(f"the input device at {self._path} answered a sync with {kind}")

    def close(self):
        self._socket.close()


def keycodes(session):
    """The server's keycode for each key name (the first one, unshifted, a key gives)."""
    codes = {}
    for line in run_tool(["xmodmap", "-pke"], session.env()).decode().splitlines():
        number, _, names = line.removeprefix("keycode").partition("=")
        if names.split():
            codes.setdefault(names.split()[0], int(number))
    return codes


# xdotool's short names for the modifiers, which the session's callers use.
MODIFIER_NAMES = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}


class TouchInput:
    """The touch screen's fingers and the keyboard.

    Fingers are numbered by the case; each goes down, moves and comes up on
    its own. The session's pointer is finger 0: a press puts it down where
    the pointer was last moved, a move carries it while it is down (a finger
    in the air moves nothing), a release lifts it.
    """

    # A client's pointer grab shows to the others on an X server.
    grabs_visible = True

    def __init__(self, screen, session):
        self._width, self._height = screen.width, screen.height
        self._keycodes = keycodes(session)
        self._touch = _Device(screen.touch_socket)
        try:
            self._keyboard = _Device(screen.keyboard_socket)
        except BaseException:
            self._touch.close()
            raise
        self._fingers = {}
        self._pointer = None

    def _axes(self, x, y):
        # The server puts axis value v at v * size / AXIS_RANGE on the screen:
        # the least value that lands at or past pixel x, so that it reads x.
        return math.ceil(x * AXIS_RANGE / self._width), math.ceil(y * AXIS_RANGE / self._height)

    def _touch_event(self, finger, step, x, y):
        values = [0.0] * VALUATOR_COUNT
        values[0], values[1] = self._axes(x, y)
        self._touch.send(TOUCH_EVENT.pack(TOUCH_EVENT.size, TOUCH, finger, step, 0, XY_MASK, *values,
                                          *([0.0] * VALUATOR_COUNT)))

    # fingers

    def finger_down(self, finger, x, y):
        if finger in self._fingers:
            raise HarnessError(f"finger {finger} is already down")
        if len(self._fingers) == TOUCHES:
            raise HarnessError(f"the touch screen takes at most {TOUCHES} fingers at once")
        self._touch_event(finger, TOUCH_BEGIN, x, y)
        self._fingers[finger] = (x, y)

    def finger_move(self, finger, x, y):
        if finger not in self._fingers:
            raise HarnessError(f"finger {finger} is not down")
        self._touch_event(finger, TOUCH_UPDATE, x, y)
        self._fingers[finger] = (x, y)

    def finger_up(self, finger):
        """Lifts the finger where it is."""
        if finger not in self._fingers:
            raise HarnessError(f"finger {finger} is not down")
        self._touch_event(finger, TOUCH_END, *self._fingers.pop(finger))

    def tap(self, x, y, finger=0, hold=0.05):
        self.finger_down(finger, x, y)
        time.sleep(hold)
        self.finger_up(finger)

    # the session's pointer

    def move(self, x, y):
        self._pointer = (x, y)
        if 0 in self._fingers:
            self.finger_move(0, x, y)

    def press(self, button):
        self._only_one_button(button)
        if self._pointer is None:
            raise HarnessError("a finger goes down where the pointer was moved to, and it was moved nowhere yet")
        self.finger_down(0, *self._pointer)

    def release(self, button):
        self._only_one_button(button)
        self.finger_up(0)

    @staticmethod
    def _only_one_button(button):
        if button != 1:
            raise HarnessError("a finger presses as the left button only")

    # keyboard

    def _key(self, name, pressed):
        code = self._keycodes.get(MODIFIER_NAMES.get(name, name))
        if code is None:
            raise HarnessError(f"the keyboard has no key {name!r}")
        self._keyboard.send(KEY_EVENT.pack(KEY_EVENT.size, KEY, code, int(pressed)))

    def key(self, *names):
        """Presses and releases each key or chord in turn, in X's names joined by "+" ("Return", "alt+F4")."""
        for chord in names:
            keys = chord.split("+")
            for name in keys:
                self._key(name, True)
            for name in reversed(keys):
                self._key(name, False)

    def close(self):
        self._touch.close()
        self._keyboard.close()
