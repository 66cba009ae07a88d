"""What a failed check is, and what a failure of the test machinery itself is."""


class HarnessError(RuntimeError):
    """The test machinery itself failed (a server would not start, a tool is missing)."""


class CheckFailed(AssertionError):
    """The program under test did not do what the case expects."""


def check(condition, message):
    # Not `assert`: these checks must also run under `python -O`.
    if not condition:
        raise CheckFailed(message)
