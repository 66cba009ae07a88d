"""What the checks of the two Windows packages share: the installer (installer_test.py) and the Windows
Installer package (msi_test.py).

A fresh Wine prefix on a 1366 x 768 virtual screen; what the shell shows of the installed game, read from
inside Wine with shell_probe.exe (shortcuts, the list of installed programs); the installed game started
from its shortcut's target, its scene, the exit picture ending it; and what must be gone once it is
removed.
"""

import argparse
import json
import tempfile
from pathlib import Path

from tests.harness.checks import HarnessError, check
from tests.harness.session import Session
from tests.windows import scene_checks as windows_screen
from tests.windows.windows_game import WindowsGame
from tests.windows.wine_prefix import WinePrefix

APP_NAME = "Крамплики"
PUBLISHER = "Мирталон"
VERSION = "1.0.0"
INSTALL_DIR = "C:\\Program Files\\Крамплики"
PROGRAM = INSTALL_DIR + "\\krampliki.exe"
UNINSTALL_KEYS = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# A first install in a fresh prefix takes a while on a loaded two-core machine.
INSTALLER_TIMEOUT = 180.0


class Installation:
    """The game installed into one prefix, and what the checks read of it and do with it."""

    def __init__(self, session, wine, options):
        self.session = session
        self.wine = wine
        self.probe = options.probe
        self.built_exe = options.exe
        self.game = WindowsGame(session, wine, options.exe, options.source / "assets")
        self.target = None
        self.sound_file = None

    def probe_json(self, *args):
        return json.loads(self.wine.run(self.probe, *args))

    def program_in_place(self):
        installed = self.wine.unix_path(PROGRAM)
        check(installed.is_file(), f"{PROGRAM} is not there")
        check(installed.read_bytes() == self.built_exe.read_bytes(), f"{PROGRAM} is not the built .exe as it is")

    def shortcut(self, path):
        """The shortcut at `path` leads to the program and shows the program's icon; its target is kept."""
        check(self.wine.unix_path(path).is_file(), f"{path} is not there")
        link = self.probe_json("shortcut", path)
        check(link["target"].lower() == PROGRAM.lower(), f"{path} leads to {link['target']}, not {PROGRAM}")
        # No icon of its own is the target's first icon.
        check(link["icon"].lower() in ("", PROGRAM.lower()) and link["icon_index"] == 0,
              f"{path} shows icon number {link['icon_index']} of {link['icon']}, not the program's own")
        self.target = link["target"]

    def uninstall_entry(self, key, wanted):
        """The entry `key` of the list of installed programs holds the `wanted` values; all its values."""
        values = self.probe_json("registry", key)
        check(values is not None, f"there is no {key}")
        wrong = {name: values.get(name) for name, value in wanted.items() if values.get(name) != value}
        check(not wrong, f"{key} holds {wrong}, expected {wanted}")
        return values

    def entries_named_app(self):
        """The entries of the list of installed programs that show the game's name, by key."""
        entries = self.probe_json("subkeys", UNINSTALL_KEYS) or {}
        return {key: values for key, values in entries.items() if values.get("DisplayName") == APP_NAME}

    def start_from_shortcut(self):
        """The shortcut's target starts the game: its scene, and its sound file in the user's temporary folder."""
        self.game.start("installed", exe=self.target)
        self.game.wait_for_scene()
        temp = self.wine.user_variable("TEMP")
        self.game.wait_for_sound_file(temp)
        self.sound_file = self.wine.unix_path(temp) / "guk.wav"

    def end_by_exit_picture(self):
        self.game.click_exit_picture()
        self.game.expect_exit_code(0)

    def gone(self, *paths):
        """None of `paths` is left, nor the sound file the game wrote."""
        left = [path for path in paths if self.wine.unix_path(path).exists()]
        check(not left, f"still there: {', '.join(left)}")
        check(self.sound_file is None or not self.sound_file.exists(),
              f"the game's sound file {self.sound_file} is still there")


def check_in_fresh_prefix(report, options, files, runs):
    """Each of `files` ({what: path}) exists, or a FAIL line says which preset builds it; then `runs(report,
    installation)` in a fresh prefix on a virtual screen of the Windows checks' size, ended with all its
    programs whatever happens. The report's exit code."""
    for name, (path, preset) in files.items():
        if not path.is_file():
            report.fail(f"the {name} exists", f"{path} is missing: cmake --workflow --preset {preset} builds it")
    if report.failed:
        return report.finish()
    layout = windows_screen.LAYOUT
    try:
        with tempfile.TemporaryDirectory(prefix="krampliki-install-", ignore_cleanup_errors=True) as folder, \
                Session(layout.width, layout.height, options.out) as session:
            wine = WinePrefix(session, Path(folder) / "prefix", shortcuts_made=True)
            installation = Installation(session, wine, options)
            try:
                if report.check("a fresh Wine prefix boots", wine.boot):
                    runs(report, installation)
            finally:
                installation.game.stop()
                wine.shut_down()
    except HarnessError as error:
        report.fail("the virtual screen starts", error)
    return report.finish()


def parse_options(description, package, package_help):
    """The command line of both checks: the package (--installer or --msi), what it must install, the probe."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument(f"--{package}", required=True, type=Path, help=package_help)
    parser.add_argument("--exe", required=True, type=Path, help="the krampliki.exe it should install")
    parser.add_argument("--probe", required=True, type=Path, help="shell_probe.exe, built with the .exe")
    parser.add_argument("--source", required=True, type=Path, help="the repository (for the assets)")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    return parser.parse_args()
