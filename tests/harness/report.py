"""A run of many named checks, printing one PASS or FAIL line for each and a summary line at the end."""

import subprocess

from tests.harness.checks import CheckFailed, HarnessError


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
