"""The Windows installer under Wine, the way a parent uses it.

In one fresh prefix, three installations, each uninstalled again:
- silently (/S): what the installer left (the program, the uninstaller, the
  Start menu shortcut, the desktop shortcut, the entry in the list of
  installed programs); the game started through the shortcut's target, and
  the name the task bar shows for it read from inside Wine with
  shell_probe.exe; the silent uninstall leaving nothing;
- through its pages, clicked as a parent clicks them, with the choices left
  as they are: the desktop shortcut made, and "Запустить Крамплики" on the
  last page starting the game, which the exit picture ends; then again over
  it with both choices cleared: no desktop shortcut left, and no game
  started.
The pages are read with shell_probe.exe (their controls, texts and check
boxes) and clicked on the screen.

Prints one PASS or FAIL line per check and "N passed, M failed".
Standard library only, plus the end-to-end harness in tests/harness.
"""

import sys

from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.report import Report
from tests.harness.waiting import wait_for
from tests.windows import scene_checks as windows_screen
from tests.windows.installation import (APP_NAME, INSTALL_DIR, INSTALLER_TIMEOUT, PROGRAM, PUBLISHER,
                                        UNINSTALL_KEYS, VERSION, check_in_fresh_prefix, parse_options)

MAIN_WINDOW_TITLE = "Ворбилон"
UNINSTALLER = INSTALL_DIR + "\\uninstall.exe"
# The Start menu and the desktop of all users.
SHORTCUT = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Крамплики.lnk"
DESKTOP_SHORTCUT = "C:\\users\\Public\\Desktop\\Крамплики.lnk"
UNINSTALL_KEY = UNINSTALL_KEYS + "\\ru.mirtalon.Krampliki"
DESKTOP_CHOICE = "Создать ярлык на рабочем столе"
START_CHOICE = f"Запустить {APP_NAME}"
PAGE_TIMEOUT = 30.0
# How long the game, left to itself, would keep the prefix busy: it never ends by itself.
GAME_LEFT_RUNNING = 20.0


class InstallerRun:
    """The installer and its uninstaller in one prefix, and what the checks do with them."""

    def __init__(self, installation, installer):
        self.installation = installation
        self.wine = installation.wine
        self.game = installation.game
        self.installer = installer
        self.pages = None

    def install_silently(self):
        self.wine.run(self.installer, "/S", timeout=INSTALLER_TIMEOUT)

    def program_in_place(self):
        self.installation.program_in_place()
        check(self.wine.unix_path(UNINSTALLER).is_file(), f"{UNINSTALLER} is not there")

    def uninstall_entry(self):
        self.installation.uninstall_entry(UNINSTALL_KEY, {
            "DisplayName": APP_NAME,
            "DisplayIcon": PROGRAM + ",0",
            "Publisher": PUBLISHER,
            "DisplayVersion": VERSION,
            "UninstallString": f'"{UNINSTALLER}"',
            "QuietUninstallString": f'"{UNINSTALLER}" /S',
        })

    def task_bar_name(self):
        windows = self.installation.probe_json("windows", "krampliki.exe")
        buttons = [w for w in windows if w["task_bar_button"]]
        check([w["title"] for w in buttons] == [APP_NAME],
              f"the task bar would show {[w['title'] for w in buttons]} for the game, not one \"{APP_NAME}\": {windows}")
        main = [w for w in windows if w["title"] == MAIN_WINDOW_TITLE]
        check(len(main) == 1, f"{len(main)} visible windows are captioned {MAIN_WINDOW_TITLE}: {windows}")
        width, height = windows_screen.LAYOUT.width, windows_screen.LAYOUT.height
        check(main[0]["rect"] == [0, 0, width, height], f"the main window spans {main[0]['rect']}, not the screen")
        check(main[0]["owner"] == APP_NAME, f"the main window is owned by {main[0]['owner']!r}, not {APP_NAME!r}")

    def task_bar_activates(self):
        front = self.installation.probe_json("activate", "krampliki.exe")
        check(front["before"] == "shell_probe", f"the probe could not take the front first: {front}")
        check(front["after"] == MAIN_WINDOW_TITLE,
              f"after choosing the task bar button \"{front['after']}\" is in front, not {MAIN_WINDOW_TITLE}")
        self.game.running()

    def task_bar_closes(self):
        self.installation.probe_json("close", "krampliki.exe")
        self.game.expect_exit_code(0)

    def no_desktop_shortcut(self):
        check(not self.wine.unix_path(DESKTOP_SHORTCUT).exists(), f"{DESKTOP_SHORTCUT} was made")

    def uninstall(self):
        self.wine.run(UNINSTALLER, "/S", timeout=INSTALLER_TIMEOUT)
        # The uninstaller hands its work to a copy of itself in the
        # temporary folder and returns at once; that copy must be done too.
        self.wine.wait_until_idle()
        self.installation.gone(PROGRAM, UNINSTALLER, INSTALL_DIR, SHORTCUT, DESKTOP_SHORTCUT)
        check(self.installation.probe_json("registry", UNINSTALL_KEY) is None, f"{UNINSTALL_KEY} is still there")

    # --- through the pages ---

    def start_pages(self):
        self.pages = Pages(self.installation, self.wine.launch(self.installer, "installer-pages"), self.installer.name)

    def through_pages(self, desktop_shortcut, start_game):
        """The pages clicked through: each choice checked as offered (ticked), then kept or cleared."""
        def choose(text, keep):
            box = self.pages.wait_for(text)
            check(box["check_box"] and box["checked"], f"\"{text}\" is not offered ticked: {box}")
            if not keep:
                self.pages.click(box)
                wait_for(lambda: not self.pages.wait_for(text)["checked"], PAGE_TIMEOUT, f"\"{text}\" to clear")

        def steps():
            if self.pages:
                self.pages.program.stop()  # one an earlier failed run left
            self.start_pages()
            self.pages.press("Далее >")
            choose(DESKTOP_CHOICE, desktop_shortcut)
            self.pages.press("Установить")
            choose(START_CHOICE, start_game)
            self.pages.press("Готово")
            got = self.pages.program.wait_exit(PAGE_TIMEOUT)
            check(got == 0, f"the installer ended with {got}")
        return steps

    def started_game_shows_scene(self):
        self.game.stop()  # the one the shortcut started, long ended: this one is the installer's
        self.game.wait_for_scene()

    def started_game_ends_by_exit_picture(self):
        self.game.click_exit_picture()
        # Started by the installer, the game's exit code is the installer's to see; its end empties the prefix.
        self.wine.wait_until_idle(GAME_LEFT_RUNNING)

    def no_game_started(self):
        try:
            self.wine.wait_until_idle(GAME_LEFT_RUNNING)
        except HarnessError:
            raise CheckFailed(f"something still runs in the prefix {GAME_LEFT_RUNNING:.0f} s after the "
                                 f"installer ended: {self.installation.probe_json('windows', 'krampliki.exe')}")


class Pages:
    """An installer's pages as shell_probe reads them, and clicks on its controls."""

    def __init__(self, installation, program, exe_name):
        self.installation = installation
        self.program = program
        self.exe_name = exe_name

    def controls(self):
        if not self.program.running():
            raise CheckFailed(f"the installer ended early with {self.program.wait_exit(1)}")
        return self.installation.probe_json("controls", self.exe_name)

    def wait_for(self, text, enabled=True):
        """The control showing `text` (its keyboard mark "&" left out), once it shows."""
        found = []

        def shown():
            found[:] = [c for c in self.controls() if c["text"].replace("&", "") == text and c["enabled"] == enabled]
            return bool(found)
        try:
            wait_for(shown, PAGE_TIMEOUT, f"the installer's \"{text}\"")
        except (CheckFailed, HarnessError):
            session = self.installation.session
            session.save(session.screenshot(), "installer-page-FAILED")
            raise
        return found[0]

    def click(self, control):
        left, top, right, bottom = control["rect"]
        self.installation.session.click((left + right) // 2, (top + bottom) // 2)

    def press(self, button):
        self.click(self.wait_for(button))


def runs(installer):
    def run_all(report, installation):
        run = InstallerRun(installation, installer)
        on_desktop = (f"the desktop shortcut \"{APP_NAME}\" of all users leads to the program and shows its icon",
                      lambda: installation.shortcut(DESKTOP_SHORTCUT))
        in_start_menu = (f"the Start menu shortcut \"{APP_NAME}\" leads to the program and shows its icon",
                         lambda: installation.shortcut(SHORTCUT))
        uninstall = ("the silent uninstall (/S) takes the program, the folder, both shortcuts, the entry and the "
                     "game's sound file away", run.uninstall)
        report.sequence([
            ("the installer runs silently with /S and ends with 0", run.install_silently),
            (f"{PROGRAM} is the built .exe as it is, with uninstall.exe beside it", run.program_in_place),
            on_desktop,
            in_start_menu,
            ("the list of installed programs has Крамплики, its icon, Мирталон, 1.0.0 and the uninstaller",
             run.uninstall_entry),
            ("the shortcut's target starts the game, which shows its scene and writes its sound file",
             installation.start_from_shortcut),
            (f"the task bar shows one button, \"{APP_NAME}\", for it; the full-screen main window "
             f"\"{MAIN_WINDOW_TITLE}\" has none and belongs to it", run.task_bar_name),
            (f"choosing the task bar button brings \"{MAIN_WINDOW_TITLE}\" to the front", run.task_bar_activates),
            ("the task bar's close command ends the game with exit code 0", run.task_bar_closes),
            uninstall,
        ])
        report.sequence([
            (f"through its pages, \"{DESKTOP_CHOICE}\" and \"{START_CHOICE}\" offered ticked and left so: "
             "\"Готово\" ends the installer with 0", run.through_pages(desktop_shortcut=True, start_game=True)),
            ("the game it started shows its scene", run.started_game_shows_scene),
            ("the exit picture ends that game", run.started_game_ends_by_exit_picture),
            on_desktop,
            (f"installed again over it through its pages with \"{DESKTOP_CHOICE}\" and \"{START_CHOICE}\" "
             "cleared: \"Готово\" ends the installer with 0", run.through_pages(desktop_shortcut=False,
                                                                                start_game=False)),
            ("no game was started", run.no_game_started),
            ("no desktop shortcut is left", run.no_desktop_shortcut),
            in_start_menu,
            uninstall,
        ])
    return run_all


def main():
    options = parse_options(__doc__.splitlines()[0], "installer", "the installer to check")
    files = {"installer": (options.installer, "windows-installer"), "program": (options.exe, "windows"),
             "probe": (options.probe, "windows")}
    return check_in_fresh_prefix(Report(), options, files, runs(options.installer.resolve()))


if __name__ == "__main__":
    sys.exit(main())
