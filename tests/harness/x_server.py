"""Starting an X server on a display it picks itself, and reading what one of its windows shows."""

import os
import select
import subprocess
import time
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.image import Image
from tests.harness.processes import end_process_group, run_tool
from tests.harness.waiting import DEFAULT_TIMEOUT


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


def capture_x_window(session, target):
    """What X window `target` (an id, or "root") shows, as ImageMagick's import reads it."""
    return Image.from_ppm(run_tool(["import", "-window", str(target), "-depth", "8", "ppm:-"], session.env()))
