"""The screen a case gets unless it asks for another: an Xvfb server of the size it wants."""

from pathlib import Path

from tests.harness.processes import end_process_group
from tests.harness.waiting import DEFAULT_TIMEOUT
from tests.harness.x_input import XTestInput
from tests.harness.x_server import capture_x_window, start_x_server

# The one RandR output Xvfb has.
XVFB_OUTPUT = "screen"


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
