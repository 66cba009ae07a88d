"""The Windows installer under Wine, the way a parent uses it.

Installs silently into a fresh prefix, checks what the installer left (the
program, the uninstaller, the Start menu shortcut, the entry in the list of
installed programs), starts the game through the shortcut's target and
reads, from inside Wine with shell_probe.exe, the name the task bar shows
for it, then uninstalls silently and checks that nothing is left.

Prints one PASS or FAIL line per check and "N passed, M failed".
Standard library only, plus the end-to-end harness in tests/e2e.
"""

import argparse
import json
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e"))

import scene_checks as windows_screen  # noqa: E402
from harness import HarnessError, Report, Session, check  # noqa: E402
from windows_tests import WindowsGame  # noqa: E402
from wine_prefix import WinePrefix  # noqa: E402

APP_NAME = "Крамплики"
MAIN_WINDOW_TITLE = "Ворбилон"
INSTALL_DIR = "C:\\Program Files\\Крамплики"
PROGRAM = INSTALL_DIR + "\\krampliki.exe"
UNINSTALLER = INSTALL_DIR + "\\uninstall.exe"
# The Start menu of all users.
SHORTCUT = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Крамплики.lnk"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ru.mirtalon.Krampliki"
INSTALLER_TIMEOUT = 180.0


class InstallerRun:
    """One installation in one prefix, and what the checks do with it."""

    def __init__(self, session, wine, options):
        self.session = session
        self.wine = wine
        self.installer = options.installer
        self.probe = options.probe
        self.built_exe = options.exe
        self.game = WindowsGame(session, wine, options.exe, options.source / "assets")
        self.target = None
        self.sound_file = None

    def probe_json(self, *args):
        return json.loads(self.wine.run(self.probe, *args))

    def install(self):
        self.wine.run(self.installer, "/S", timeout=INSTALLER_TIMEOUT)

    def program_in_place(self):
        installed = self.wine.unix_path(PROGRAM)
        check(installed.is_file(), f"{PROGRAM} is not there")
        check(installed.read_bytes() == self.built_exe.read_bytes(), f"{PROGRAM} is not the built .exe as it is")
        check(self.wine.unix_path(UNINSTALLER).is_file(), f"{UNINSTALLER} is not there")

    def shortcut(self):
        check(self.wine.unix_path(SHORTCUT).is_file(), f"{SHORTCUT} is not there")
        link = self.probe_json("shortcut", SHORTCUT)
        check(link["target"].lower() == PROGRAM.lower(), f"the shortcut leads to {link['target']}, not {PROGRAM}")
        check(link["icon"].lower() == PROGRAM.lower() and link["icon_index"] == 0,
              f"the shortcut's icon is number {link['icon_index']} of {link['icon']}, not the program's own")
        self.target = link["target"]

    def uninstall_entry(self):
        values = self.probe_json("registry", UNINSTALL_KEY)
        check(values is not None, f"there is no {UNINSTALL_KEY}")
        wanted = {
            "DisplayName": APP_NAME,
            "DisplayIcon": PROGRAM + ",0",
            "Publisher": "Мирталон",
            "DisplayVersion": "1.0.0",
            "UninstallString": f'"{UNINSTALLER}"',
            "QuietUninstallString": f'"{UNINSTALLER}" /S',
        }
        wrong = {name: values.get(name) for name, value in wanted.items() if values.get(name) != value}
        check(not wrong, f"{UNINSTALL_KEY} holds {wrong}, expected {wanted}")

    def start_from_shortcut(self):
        self.game.start("installed", exe=self.target)
        self.game.wait_for_scene()
        # What the game leaves of its own, for the uninstaller to take away.
        temp = self.wine.user_variable("TEMP")
        self.game.wait_for_sound_file(temp)
        self.sound_file = self.wine.unix_path(temp) / "guk.wav"

    def task_bar_name(self):
        windows = self.probe_json("windows", "krampliki.exe")
        buttons = [w for w in windows if w["task_bar_button"]]
        check([w["title"] for w in buttons] == [APP_NAME],
              f"the task bar would show {[w['title'] for w in buttons]} for the game, not one \"{APP_NAME}\": {windows}")
        main = [w for w in windows if w["title"] == MAIN_WINDOW_TITLE]
        check(len(main) == 1, f"{len(main)} visible windows are captioned {MAIN_WINDOW_TITLE}: {windows}")
        width, height = windows_screen.LAYOUT.width, windows_screen.LAYOUT.height
        check(main[0]["rect"] == [0, 0, width, height], f"the main window spans {main[0]['rect']}, not the screen")
        check(main[0]["owner"] == APP_NAME, f"the main window is owned by {main[0]['owner']!r}, not {APP_NAME!r}")

    def task_bar_activates(self):
        front = self.probe_json("activate", "krampliki.exe")
        check(front["before"] == "shell_probe", f"the probe could not take the front first: {front}")
        check(front["after"] == MAIN_WINDOW_TITLE,
              f"after choosing the task bar button \"{front['after']}\" is in front, not {MAIN_WINDOW_TITLE}")
        self.game.running()

    def task_bar_closes(self):
        self.probe_json("close", "krampliki.exe")
        self.game.expect_exit_code(0)

    def uninstall(self):
        self.wine.run(UNINSTALLER, "/S", timeout=INSTALLER_TIMEOUT)
        # The uninstaller hands its work to a copy of itself in the
        # temporary folder and returns at once; that copy must be done too.
        self.wine.wait_until_idle()
        for path in (PROGRAM, UNINSTALLER, INSTALL_DIR, SHORTCUT):
            check(not self.wine.unix_path(path).exists(), f"{path} is still there")
        check(not self.sound_file.exists(), f"the game's sound file {self.sound_file} is still there")
        check(self.probe_json("registry", UNINSTALL_KEY) is None, f"{UNINSTALL_KEY} is still there")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--installer", required=True, type=Path, help="the installer to check")
    parser.add_argument("--exe", required=True, type=Path, help="the krampliki.exe it should install")
    parser.add_argument("--probe", required=True, type=Path, help="shell_probe.exe, built with the .exe")
    parser.add_argument("--source", required=True, type=Path, help="the repository (for the assets)")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    report = Report()
    for name, path in (("installer", options.installer), ("program", options.exe), ("probe", options.probe)):
        if not path.is_file():
            report.fail(f"the {name} exists", f"{path} is missing: cmake --workflow --preset windows-installer builds it")
    if report.failed:
        return report.finish()
    layout = windows_screen.LAYOUT
    try:
        with tempfile.TemporaryDirectory(prefix="krampliki-installer-", ignore_cleanup_errors=True) as folder, \
                Session(layout.width, layout.height, options.out) as session:
            wine = WinePrefix(session, Path(folder) / "prefix")
            run = InstallerRun(session, wine, options)
            try:
                report.sequence([
                    ("a fresh Wine prefix boots", wine.boot),
                    ("the installer runs silently with /S and ends with 0", run.install),
                    (f"{PROGRAM} is the built .exe as it is, with uninstall.exe beside it", run.program_in_place),
                    (f"the Start menu shortcut \"{APP_NAME}\" leads to the program and shows its icon", run.shortcut),
                    ("the list of installed programs has Крамплики, its icon, Мирталон, 1.0.0 and the uninstaller",
                     run.uninstall_entry),
                    ("the shortcut's target starts the game, which shows its scene and writes its sound file",
                     run.start_from_shortcut),
                    (f"the task bar shows one button, \"{APP_NAME}\", for it; the full-screen main window "
                     f"\"{MAIN_WINDOW_TITLE}\" has none and belongs to it", run.task_bar_name),
                    (f"choosing the task bar button brings \"{MAIN_WINDOW_TITLE}\" to the front",
                     run.task_bar_activates),
                    ("the task bar's close command ends the game with exit code 0", run.task_bar_closes),
                    ("the silent uninstall (/S) takes the program, the folder, the shortcut, the entry and the "
                     "game's sound file away",
                     run.uninstall),
                ])
            finally:
                run.game.stop()
                wine.shut_down()
    except HarnessError as error:
        report.fail("the virtual screen starts", error)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
