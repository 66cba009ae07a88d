"""A fresh Wine prefix of our own, on a harness Session's virtual screen.

Every run of the suite makes a new prefix in a temporary folder, so nothing
left by an earlier run (a guk.wav, a changed TEMP) can make a check pass.
"""

import re
import subprocess
import tempfile
from pathlib import Path

from tests.harness.checks import HarnessError

# A first boot of a prefix takes a while on a loaded two-core machine.
BOOT_TIMEOUT = 300.0
TOOL_TIMEOUT = 60.0


class WinePrefix:
    def __init__(self, session, folder, shortcuts_made=False):
        """`shortcuts_made`: installers will make shortcuts in the prefix."""
        self.session = session
        self.path = Path(folder)
        self.env = {
            "WINEPREFIX": str(self.path),
            "WINEDEBUG": "-all",
            # No offer to download Mono or Gecko: nothing here needs them,
            # and the offer would wait for an answer on the screen.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            # Wine turns its command-line arguments into UTF-16 by the
            # locale's character set; Cyrillic paths need UTF-8.
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        if shortcuts_made:
            # winemenubuilder would copy each of them into the menu and onto
            # the desktop of this machine's user, outside the prefix. Only
            # then is it turned off: without it, programs started after the
            # screen's resolution went down and back up again were given the
            # smaller size (the openbox checks of windows_tests.py).
            self.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"

    def _finish(self, args, timeout):
        # The output goes through files, not pipes: a program that starts
        # while nothing else of the prefix runs may start Wine's desktop
        # process, which keeps a pipe open long after the program has ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            try:
                done = subprocess.run(args, env=self.session.env(self.env), stdout=out, stderr=err, timeout=timeout)
            except FileNotFoundError as error:
                raise HarnessError(f"{args[0]} is not installed (tools/install-deps.sh windows installs it)") from error
            except subprocess.TimeoutExpired:
                raise HarnessError(f"{' '.join(args)} did not finish within {timeout:.0f} s") from None
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(args, done.returncode, out.read(), err.read())

    def _run(self, args, timeout=TOOL_TIMEOUT):
        done = self._finish(args, timeout)
        if done.returncode != 0:
            # A test program reports on standard output, a tool on standard error.
            said = (done.stdout + done.stderr).decode(errors="replace").strip()
            raise HarnessError(f"{' '.join(args)} failed with {done.returncode}: {said[-2000:]}")
        return done.stdout.decode("utf-8", errors="replace")

    def boot(self):
        self._run(["wineboot", "-i"], BOOT_TIMEOUT)
        # wineboot leaves work to processes it started; wait for all of them.
        self._run(["wineserver", "-w"], BOOT_TIMEOUT)

    def shut_down(self):
        """Ends every program of the prefix and waits for the server, which saves the registry as it goes."""
        for args in (["wineserver", "-k"], ["wineserver", "-w"]):
            try:
                self._run(args)
            except HarnessError:
                pass  # no server was running

    def wait_until_idle(self, timeout=BOOT_TIMEOUT):
        """Waits until every program of the prefix has ended, those started by others included."""
        self._run(["wineserver", "-w"], timeout)

    def run(self, exe, *args, timeout=TOOL_TIMEOUT):
        """Runs a Windows program to its end; its standard output. Fails unless it ends with 0."""
        return self._run(["wine", str(exe), *args], timeout)

    def exit_code(self, exe, *args, timeout=TOOL_TIMEOUT):
        """Runs a Windows program to its end; its exit code, of which Wine passes on the lowest 8 bits."""
        return self._finish(["wine", str(exe), *args], timeout).returncode

    def launch(self, exe, name):
        """Starts the .exe. TEMP and TMP of this process are not passed on: Wine takes them from the registry."""
        return self.session.launch(["wine", str(exe)], env=self.env, unset=("TEMP", "TMP"), name=name)

    def _set_value(self, key, name, kind, value):
        self._run(["wine", "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f"])

    def set_user_variable(self, name, value):
        """Sets a variable of the user's environment (HKCU\\Environment), read by programs started later."""
        self._set_value("HKCU\\Environment", name, "REG_SZ", value)

    def set_dpi(self, dpi):
        """The screen's density in pixels per inch for programs started later, as Windows' scale setting
        (100 %, 125 %, 150 %: 96, 120, 144) gives it."""
        self._set_value("HKCU\\Control Panel\\Desktop", "LogPixels", "REG_DWORD", dpi)

    def user_variable(self, name):
        out = self._run(["wine", "reg", "query", "HKCU\\Environment", "/v", name])
        for line in out.splitlines():
            words = line.split(None, 2)
            if len(words) == 3 and words[0] == name and words[1].startswith("REG_"):
                return words[2].strip()
        raise HarnessError(f"HKCU\\Environment has no {name}: {out.strip()}")

    def unix_path(self, windows_path):
        """Where a path on drive C: lies on this machine (Wine keeps names as UTF-8)."""
        if windows_path[:3].upper() != "C:\\":
            raise HarnessError(f"{windows_path} is not on drive C:")
        return self.path / "drive_c" / Path(*[part for part in windows_path[3:].split("\\") if part])

    @staticmethod
    def windows_path(path):
        """The name under which Windows programs in the prefix find a file of this machine (drive Z: is its root)."""
        return "Z:" + str(Path(path).resolve()).replace("/", "\\")

    def registry_text(self):
        """The whole registry of the prefix as text, names and values with Wine's escapes undone.

        Wine writes it into the prefix's .reg files as it ends: call this
        once every program of the prefix has ended (wait_until_idle).
        """
        escape = re.compile(r"\\(x[0-9a-fA-F]{1,4}|.)")

        def undo(match):
            code = match.group(1)
            return chr(int(code[1:], 16)) if code.startswith("x") and len(code) > 1 else code
        return "\n".join(escape.sub(undo, (self.path / name).read_text(encoding="utf-8", errors="replace"))
                         for name in ("system.reg", "user.reg"))
