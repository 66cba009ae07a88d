"""One launched program: its process group, its log, its exit."""

import subprocess
from pathlib import Path

from tests.harness.checks import CheckFailed
from tests.harness.processes import end_process_group
from tests.harness.waiting import DEFAULT_TIMEOUT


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
