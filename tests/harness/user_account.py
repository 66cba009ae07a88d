"""An ordinary account of the machine, and the session a desktop gives it.

A family's computer has an account per child and a school's one per pupil;
none of them is root. A case runs the game as such an account, with what
the desktop's login gives its programs: HOME, USER, a private runtime
folder /run/user/<uid> (0700, the user's own) and a session bus in it. Or
as `su` leaves it: HOME and USER, and neither runtime folder nor bus. The
account is made once (useradd) and kept; its runtime folder and bus last
as long as the case, and every process started as it is ended by its
process id (see Program). One case at a time uses an account (a lock in
/run/lock), so builds and legs running side by side may share the names.
Needs root, and setpriv (util-linux), useradd (passwd) and dbus-daemon.
"""

import fcntl
import os
import pwd
import shutil
import subprocess
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.processes import run_tool
from tests.harness.program import Program
from tests.harness.waiting import DEFAULT_TIMEOUT, wait_for

# What a program of the account's inherits from no one but the login.
SESSION_VARIABLES = ("HOME", "USER", "LOGNAME", "SHELL", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS",
                     "TEMP", "TMP", "TMPDIR", "PULSE_SERVER", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR")


class UserAccount:
    """An ordinary user; `with` it for the session: its runtime folder and bus (unless `login` is False)."""

    def __init__(self, name, out_dir, login=True):
        """`login` False: the session `su NAME` gives, without a runtime folder or a session bus."""
        if os.geteuid() != 0:
            raise HarnessError("a case that runs the game as another account must run as root")
        self.name = name
        self.out_dir = Path(out_dir)
        self.login = login
        self.uid = self.gid = None
        self.home = None
        self.runtime = None
        self._bus = None
        self._lock = None

    def __enter__(self):
        # One case at a time may use an account, whichever build or leg runs
        # it: another would replace its runtime folder and bus under it.
        self._lock = open(f"/run/lock/{self.name}.account", "w")
        fcntl.flock(self._lock, fcntl.LOCK_EX)
        try:
            self._make()
            if self.login:
                self._open_session()
            else:
                # What an earlier case's game left there would pass for this one's.
                shutil.rmtree(self.sound_folder(), ignore_errors=True)
        except BaseException:
            self.__exit__()
            raise
        return self

    def _make(self):
        try:
            entry = pwd.getpwnam(self.name)
        except KeyError:
            run_tool(["useradd", "--create-home", "--shell", "/bin/bash", self.name], os.environ)
            entry = pwd.getpwnam(self.name)
        self.uid, self.gid, self.home = entry.pw_uid, entry.pw_gid, Path(entry.pw_dir)

    def _open_session(self):
        # A fresh runtime folder, as logind makes at the login and removes at the logout.
        self.runtime = Path(f"/run/user/{self.uid}")
        shutil.rmtree(self.runtime, ignore_errors=True)
        self.runtime.mkdir(parents=True, mode=0o700)
        os.chown(self.runtime, self.uid, self.gid)
        os.chmod(self.runtime, 0o700)
        bus = self.runtime / "bus"
        self.out_dir.mkdir(parents=True, exist_ok=True)
        self._bus = self.launch(["dbus-daemon", "--session", f"--address=unix:path={bus}", "--nofork", "--nopidfile"],
                                {}, self.out_dir / f"{self.name}-bus.log")
        wait_for(lambda: bus.exists() or not self._bus.running(), DEFAULT_TIMEOUT, f"{self.name}'s session bus")
        if not self._bus.running():
            raise HarnessError(f"{self.name}'s session bus ended as it started:\n{self._bus.output()}")

    def __exit__(self, *exc):
        if self._bus is not None:
            self._bus.stop()
            self._bus = None
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)
        if self._lock is not None:
            self._lock.close()  # and with it the lock
            self._lock = None

    def session_env(self):
        """The variables the account's login gives each of its programs."""
        env = {"HOME": str(self.home), "USER": self.name, "LOGNAME": self.name, "SHELL": "/bin/bash"}
        if self.runtime is not None:
            env["XDG_RUNTIME_DIR"] = str(self.runtime)
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.runtime / 'bus'}"
        return env

    def env(self, base, extra=None):
        """`base` (a program's environment) with this account's session in place of whoever's it had."""
        env = {k: v for k, v in base.items() if k not in SESSION_VARIABLES}
        env.update(self.session_env())
        env.update(extra or {})
        return env

    def command(self, command):
        """`command` run as this account, with its groups."""
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--init-groups", "--",
                *[str(part) for part in command]]

    def launch(self, command, extra_env, log_path, cwd=None):
        """Starts `command` as this account in its session's environment (and `extra_env`)."""
        return Program(self.command(command), self.env(os.environ, extra_env), cwd or self.home, log_path)

    def run(self, command, extra_env=None):
        """Runs `command` as this account to its end; what it printed."""
        done = subprocess.run(self.command(command), env=self.env(os.environ, extra_env), cwd=self.home,
                              capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        if done.returncode != 0:
            raise HarnessError(f"{' '.join(command)} as {self.name} failed: {done.stderr.strip()}")
        return done.stdout

    def sound_folder(self):
        """Where the game of this account writes its sound when no temporary folder is named."""
        return self.runtime if self.runtime is not None else Path(f"/tmp/krampliki-{self.uid}")
