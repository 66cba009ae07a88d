"""Waiting for something to hold by polling, rather than by sleeping."""

import time

from tests.harness.checks import CheckFailed

# Long enough for a loaded two-core machine, short enough that a hung program
# fails its case quickly.
DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05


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
