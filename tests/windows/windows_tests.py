"""End-to-end checks of the Windows program: the .exe file, then the .exe under Wine.

Prints one PASS or FAIL line per check and a last line "N passed, M failed";
exits with 1 when anything failed. Checks that build on each other (one run
of the game) stop at the first failure and report the rest as not reached.
Standard library only, plus the end-to-end harness in tests/harness.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from tests.e2e import board
from tests.e2e.mashing import Masher
from tests.harness import desktop, x_windows
from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.geometry import Box
from tests.harness.processes import run_tool
from tests.harness.report import Report
from tests.harness.session import Session
from tests.harness.waiting import wait_for
from tests.windows import exe_checks
from tests.windows import scene_checks as windows_screen
from tests.windows.pe_file import PeFormatError
from tests.windows.pe_resources import rename_resource
from tests.windows.windows_finger import Finger, check_gestures_off
from tests.windows.wine_prefix import WinePrefix

# Wine starts slowly, the more so the first time in a prefix.
START_TIMEOUT = 60.0
STEP_TIMEOUT = 20.0
# Wine, without a window manager, waits up to two seconds for each window to
# be withdrawn as the program ends.
EXIT_TIMEOUT = 20.0
DRAG_PAUSE = 0.05
# After the last input of a stroke that must change nothing, for the game
# to have taken all of it.
HELD_FINGER_SETTLE = 1.0

CYRILLIC_TEMP = "C:\\Временные файлы\\крамплики и жуки"
DESKTOP_TEMP = "C:\\temp"
MISSING_TEMP = "C:\\нет такой папки"
# The child at the keyboard and mouse, shorter than on Linux: Wine is slow to start.
MASHING_SEED = 20261215
MASHING_SECONDS = 20.0
# A point of the meadow outside the dialog at every density, where the
# pointer rests while keys are pressed.
MEADOW = (150, 560)


class WindowsGame:
    """The .exe under Wine, with what the checks do to it."""

    def __init__(self, session, wine, exe, assets):
        self.session = session
        self.wine = wine
        self.exe = exe
        self.guk = (Path(assets) / "guk.wav").read_bytes()
        self.pictures = board.Pictures(assets)
        self.program = None

    def start(self, name, exe=None):
        self.program = self.wine.launch(exe or self.exe, name)

    def stop(self):
        if self.program:
            self.program.stop()
            self.program = None

    def running(self):
        """True while the program runs; one that another program started (an installer) counts as running."""
        if self.program and not self.program.running():
            raise CheckFailed(f"the program ended unexpectedly:\n{self.program.output()[-2000:]}")
        return True

    def wait_until(self, condition, label, timeout=STEP_TIMEOUT, layout=windows_screen.LAYOUT):
        """Waits until `condition(board.Screen)` holds, failing at once if the program ends."""
        def alive_and(image):
            self.running()
            return condition(board.Screen(image, layout, self.pictures))
        return self.session.wait_until(alive_and, label, timeout)

    def wait_for_scene(self):
        self.wait_until(windows_screen.scene, "scene", START_TIMEOUT)

    def start_playable(self, name, scene=windows_screen.scene, label="scene"):
        """Starts the game, waits until `scene(board.Screen)` holds, then until a press on a bug would carry it.

        A press comes to nothing until the start-up step, about a second in,
        has read where the bugs and slots are; the sound file it writes says
        it has run.
        """
        temp = self.wine.user_variable("TEMP")
        (self.wine.unix_path(temp) / "guk.wav").unlink(missing_ok=True)
        self.start(name)
        self.wait_until(scene, label, START_TIMEOUT)
        self.wait_for_sound_file(temp)

    def wait_for_sound_file(self, windows_folder):
        path = self.wine.unix_path(windows_folder) / "guk.wav"
        wait_for(lambda: self.running() and path.is_file() and path.read_bytes() == self.guk, STEP_TIMEOUT,
                 f"{path} to hold exactly the bytes of assets/guk.wav")

    def click_exit_picture(self, layout=windows_screen.LAYOUT):
        picture = layout.exit_box
        self.session.click(picture.left + picture.width // 2, picture.top + picture.height // 2)

    def drag_bug(self, bug, slot):
        layout = windows_screen.LAYOUT
        self.session.drag(layout.grip(bug), layout.slot_centre(slot), steps=8, pause=DRAG_PAUSE)

    def expect_exit_code(self, code):
        got = self.program.wait_exit(EXIT_TIMEOUT)
        check(got == code, f"exit code {got}, expected {code}")

    def _x_tool(self, *args):
        return subprocess.run(args, env=self.session.env(), capture_output=True, text=True, timeout=STEP_TIMEOUT)

    def visible_x_windows(self, title):
        done = self._x_tool("xdotool", "search", "--onlyvisible", "--name", f"^{title}$")
        return done.stdout.split() if done.returncode == 0 else []

    def error_box_shown(self):
        return bool(self.visible_x_windows(board.ERROR_BOX_TITLE))

    def x_window_icon(self, title):
        """(width, height, ARGB pixels) of the largest icon of the visible X window of that title."""
        windows = self.visible_x_windows(title)
        check(len(windows) == 1, f"{len(windows)} visible windows are called {title}")
        done = self._x_tool("xprop", "-id", windows[0], "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
        values = done.stdout.partition("=")[2].split(",")
        check(done.returncode == 0 and len(values) > 2, f"the window has no icon: {done.stdout.strip()}")
        numbers = [int(v) for v in values]
        icons = []
        while len(numbers) >= 2:
            width, height = numbers[0], numbers[1]
            icons.append((width, height, numbers[2:2 + width * height]))
            numbers = numbers[2 + width * height:]
        return max(icons, key=lambda icon: icon[0] * icon[1])

    def wait_for_error_box(self, label):
        """Waits for the error box and gives it the keyboard.

        Giving the focus to a new window is a window manager's job, and the
        virtual screen has none; without it the keys would go to whatever
        lies under the pointer.
        """
        wait_for(lambda: self.running() and self.error_box_shown(), STEP_TIMEOUT, f"the error box \"{label}\"")
        self.session.save(self.session.screenshot(), label)
        box = self.visible_x_windows(board.ERROR_BOX_TITLE)
        check(len(box) == 1, f"{len(box)} error boxes are shown at once")
        done = self._x_tool("xdotool", "windowfocus", "--sync", box[0])
        check(done.returncode == 0, f"the error box cannot take the keyboard: {done.stderr.strip()}")


def exe_file_checks(report, exe, source_dir):
    report.check("the .exe is a PE32+ x86-64 GUI program", lambda: exe_checks.check_pe32plus_gui(exe))
    report.check("the .exe imports only functions of tests/windows/reviewed_imports.txt, none newer than Vista",
                 lambda: exe_checks.check_reviewed_imports(exe))
    report.check("every listed file, GUK, TFORM1 and TMOREGAMEFORM among them, is an RCDATA resource",
                 lambda: exe_checks.check_rcdata(exe, source_dir))
    report.check("MAINICON is the 128 x 128 icon of assets/mainicon.ico",
                 lambda: exe_checks.check_icon(exe, source_dir))
    report.check("the version block names Мирталон and file version 1.0.0.0",
                 lambda: exe_checks.check_version_block(exe))
    report.check("the manifest is resource 24/1: Windows Vista to 10, common controls 6, as invoker, dpiAware True",
                 lambda: exe_checks.check_manifest(exe, source_dir))


def round_steps(game, dialog, drag_bug=None):
    """Named steps placing the five bugs; the fifth must bring up `dialog`, sized for its density.

    `drag_bug(bug, slot)` carries a bug onto a slot; the mouse's by default.
    """
    layout = windows_screen.LAYOUT
    drag_bug = drag_bug or game.drag_bug
    *first, last = board.BUGS

    def place(bug):
        def step():
            drag_bug(bug, bug)
            game.wait_until(lambda screen: board.all_of(screen.bug_at(bug, layout.slot_place(bug)),
                                                        screen.bug_gone(bug, layout.home(bug))),
                            f"bug-{bug}-placed")
        return step

    def place_last():
        # The dialog then covers most of the slot: that it shows at all says
        # the fifth bug was placed.
        drag_bug(last, last)
        game.wait_until(lambda screen: board.all_of(dialog.shown(screen), screen.bug_gone(last, layout.home(last))),
                        f"dialog-at-{dialog.dpi}-dpi")

    steps = [(f"bug {b} dragged onto slot {b} snaps there", place(b)) for b in first]
    steps.append((f"bug {last} onto slot {last}, the fifth placed, brings the dialog, {dialog.width} x "
                  f"{dialog.height} and centred at {dialog.dpi} DPI", place_last))
    return steps


def round_run(report, game, wine):
    """Scene, sound file, carrying, dropping, the dialog and its "Закончить"."""
    layout = windows_screen.LAYOUT
    dialog = windows_screen.DIALOGS[96]
    temp = []  # Wine's own temporary folder, as its registry names it

    def start():
        temp.append(wine.user_variable("TEMP"))
        # A longer file from an earlier start must end up replaced, not patched.
        stale = wine.unix_path(temp[0]) / "guk.wav"
        stale.parent.mkdir(parents=True, exist_ok=True)
        stale.write_bytes(b"\xAA" * (len(game.guk) + 4096))
        game.start("round")
        game.wait_for_scene()

    def wrong_slot():
        game.drag_bug(2, 1)
        game.wait_until(lambda screen: board.all_of(screen.bug_at(2, layout.home(2)),
                                                    screen.bug_gone(2, layout.slot_place(1)), screen.markers_hidden()),
                        "bug-2-on-slot-1-goes-home")

    def finish():
        game.session.click(*dialog.finish_button_centre())
        game.expect_exit_code(0)

    steps = [
        ("the game shows its scene at 1366 x 768: bugs, question marks, exit picture", start),
        ("guk.wav in Wine's temporary folder replaces a longer one, byte for byte",
         lambda: game.wait_for_sound_file(temp[0])),
        ("bug 2 dropped on slot 1 goes back home, the markers hidden", wrong_slot),
        *round_steps(game, dialog),
        ("\"Закончить\" ends the program with exit code 0", finish),
    ]
    try:
        report.sequence(steps)
    finally:
        game.stop()


def exit_picture_run(report, game):
    def icon():
        game.start("exit-picture")
        game.wait_for_scene()
        # Wine hands the window's icon to X as _NET_WM_ICON: ARGB, unpremultiplied.
        width, height, pixels = game.x_window_icon(board.WINDOWS_MAIN_CAPTION)
        opaque = [p for p in pixels if p >> 24 >= 128]
        red = [p for p in opaque if (p >> 16) & 0xFF > 150 and (p >> 8) & 0xFF < 90 and p & 0xFF < 90]
        check(0.15 <= len(opaque) / len(pixels) <= 0.6,
              f"{len(opaque)} of the {width} x {height} icon's pixels are opaque: no bug on a transparent ground")
        check(len(red) >= 0.25 * len(opaque), f"only {len(red)} of its {len(opaque)} opaque pixels are red")

    def click_exit_picture():
        game.click_exit_picture()
        game.expect_exit_code(0)

    try:
        report.sequence([
            ("started again, the main window shows MAINICON's red bug as its icon", icon),
            ("the exit picture ends the program with exit code 0", click_exit_picture),
        ])
    finally:
        game.stop()


def touch_runs(report, game, finger):
    """A finger instead of the mouse: its input as Windows makes it from a touch screen, sent by touch_probe.

    What this proves and what it cannot is said in windows_finger.py.
    """
    layout = windows_screen.LAYOUT
    dialog = windows_screen.DIALOGS[96]

    def drag_bug(bug, slot):
        finger.drag(layout.grip(bug), layout.slot_centre(slot))

    def main_window_gestures_off():
        check_gestures_off(finger.gestures_of(board.WINDOWS_MAIN_CAPTION))

    def held_finger_carries_nothing():
        # Windows makes a finger held still a right click. Were it taken as
        # one, the press would carry the bug and the lifting drop it on its slot.
        finger.drag(layout.grip(3), layout.slot_centre(3), button="right")
        time.sleep(HELD_FINGER_SETTLE)
        game.wait_until(lambda screen: board.all_of(screen.bug_at(3, layout.home(3)), screen.markers_shown()),
                        "held-finger-leaves-bug-3-home")

    def dialog_gestures_off():
        check_gestures_off(finger.gestures_of(board.WINDOWS_DIALOG_CAPTION))

    def tap_finish():
        finger.tap(dialog.finish_button_centre())
        game.expect_exit_code(0)

    def tap_exit_picture():
        game.start("touch-exit-picture")
        game.wait_for_scene()
        picture = layout.exit_box
        finger.tap((picture.left + picture.width // 2, picture.top + picture.height // 2))
        game.expect_exit_code(0)

    try:
        report.sequence([
            ("by touch: started again for a finger", lambda: game.start_playable("touch")),
            ("by touch: the main window answers Windows' gesture question, and carries as "
             "MicrosoftTabletPenServiceProperty, press-and-hold, flicks and tap feedback off",
             main_window_gestures_off),
            ("by touch: a finger held on bug 3 (the right button with the touch signature) and moved onto "
             "slot 3 carries nothing", held_finger_carries_nothing),
            *[(f"by touch: {name}", step) for name, step in round_steps(game, dialog, drag_bug)],
            ("by touch: the dialog's window turns off the same gestures", dialog_gestures_off),
            ("by touch: a tap on \"Закончить\" ends the program with exit code 0", tap_finish),
        ])
    finally:
        game.stop()
    try:
        report.sequence([("by touch: a tap on the exit picture ends the program with exit code 0",
                          tap_exit_picture)])
    finally:
        game.stop()


def cyrillic_temp_run(report, game, wine):
    def start():
        wine.set_user_variable("TEMP", CYRILLIC_TEMP)
        wine.unix_path(CYRILLIC_TEMP).mkdir(parents=True, exist_ok=True)
        game.start("cyrillic-temp")
        game.wait_for_scene()
        game.wait_for_sound_file(CYRILLIC_TEMP)

    def alt_f4():
        game.session.key("alt+F4")
        game.expect_exit_code(0)

    try:
        report.sequence([
            (f"guk.wav lands in a TEMP of Cyrillic letters and spaces ({CYRILLIC_TEMP})", start),
            ("Alt+F4 ends the program with exit code 0", alt_f4),
        ])
    finally:
        game.stop()


def error_box_runs(report, game, wine):
    folder = wine.unix_path(MISSING_TEMP)

    def ok_goes_on():
        wine.set_user_variable("TEMP", MISSING_TEMP)
        game.start("error-box-ok")
        game.wait_for_error_box("error-box")
        # With the folder there, the copy that OK lets the program retry succeeds.
        folder.mkdir(parents=True)
        game.session.key("Return")
        game.wait_for_sound_file(MISSING_TEMP)
        check(not game.error_box_shown(), "an error box is still shown after the copy succeeded")
        game.wait_until(windows_screen.scene, "scene-after-error-box")

    def abort_ends():
        game.start("error-box-abort")
        game.wait_for_error_box("error-box-again")
        # Tab moves from OK, the default, to Abort.
        game.session.key("Tab", "Return")
        game.expect_exit_code(0)

    try:
        report.sequence([("a failed sound copy shows the error box; OK (Return) goes on and the retry succeeds",
                          ok_goes_on)])
    finally:
        game.stop()
    # Gone again, so that the next start fails its copy once more.
    shutil.rmtree(folder, ignore_errors=True)
    def killed_takes_the_box():
        game.start("error-box-killed")
        game.wait_for_error_box("error-box-before-the-kill")
        os.kill(game.program.pid, signal.SIGKILL)
        game.program.wait_exit(EXIT_TIMEOUT)
        wait_for(lambda: not game.error_box_shown(), STEP_TIMEOUT, "the error box to go with the program")

    try:
        report.sequence([("Abort (Tab, Return) in the error box ends the program with exit code 0", abort_ends)])
    finally:
        game.stop()
    try:
        report.sequence([("the program killed (kill -9) with its error box up takes the box with it",
                          killed_takes_the_box)])
    finally:
        game.stop()


def missing_description_run(report, game, folder):
    def start_without_tform1():
        # The same program with its main window's description under another
        # name (same length, same place in the sorted directory).
        broken = Path(folder) / "krampliki-without-tform1.exe"
        broken.write_bytes(rename_resource(game.exe.read_bytes(), "TFORM1", "TFORMX"))
        game.start("missing-description", broken)
        game.wait_for_error_box("error-box-missing-description")
        game.session.key("Return")
        game.expect_exit_code(217)

    try:
        report.sequence([("without TFORM1 the start stops at the error box; OK ends it with exit code 217",
                          start_without_tform1)])
    finally:
        game.stop()


def density_run(report, game, wine, dpi):
    """At `dpi` under openbox: the scene as at 96, the dialog scaled and centred, its keys, Alt+F4."""
    dialog = windows_screen.DIALOGS[dpi]
    covered = desktop.panel_covered(game.session)

    def start():
        wine.set_dpi(dpi)
        game.start_playable(f"{dpi}-dpi", lambda screen: board.all_of(windows_screen.scene(screen),
                                                                      covered(screen.image)),
                            f"scene-at-{dpi}-dpi")

    def enter_plays_again():
        # Away from the dialog: Enter reaches it only through the keyboard
        # focus that the window manager gave it.
        game.session.move(*MEADOW)
        game.session.key("Return")
        game.wait_until(lambda screen: board.all_of(screen.bugs_home(), "the dialog is still shown"
                                                    if dialog.shown(screen) is True else True),
                        f"enter-plays-again-at-{dpi}-dpi")

    def alt_f4():
        game.session.key("alt+F4")
        game.expect_exit_code(0)

    try:
        report.sequence([
            (f"at {dpi} DPI under openbox the scene is drawn unscaled over the whole screen, the panel included",
             start),
            *round_steps(game, dialog),
            (f"at {dpi} DPI Enter, the pointer off the dialog, plays again", enter_plays_again),
            ("Alt+F4 given to openbox ends the program with exit code 0", alt_f4),
        ])
    finally:
        game.stop()


def resolution_change_run(report, game):
    """Under openbox the screen's resolution drops while the game runs: the window and the scene follow it.

    Wine (8.0) passes no RandR change on to the program as WM_DISPLAYCHANGE;
    openbox fits the full-screen window to the smaller screen and the
    program lays the scene out for the size it is given. Growing back is
    left out: Wine then often keeps the window at the smaller size itself.
    """
    session = game.session
    small = board.LAYOUTS[(1024, 600)]

    def start():
        game.start("resolution-change")
        game.wait_for_scene()

    def smaller():
        session.switch_screen_size(small.width, small.height)
        x_windows.wait_until_covers(session, board.WINDOWS_MAIN_CAPTION, Box(0, 0, small.width, small.height),
                                    STEP_TIMEOUT)
        game.wait_until(lambda screen: board.all_of(screen.bugs_home(), screen.exit_picture(), screen.flower()),
                        "scene-at-1024x600", layout=small)

    def click_exit_picture():
        game.click_exit_picture(small)
        game.expect_exit_code(0)

    try:
        report.sequence([
            ("under openbox the game starts at 1366 x 768", start),
            ("the screen switched to 1024 x 600: the window covers it, the scene laid out for it", smaller),
            ("the exit picture, where it now lies, ends the program with exit code 0", click_exit_picture),
        ])
    finally:
        game.stop()
        # The checks after this one expect the screen they started on.
        session.switch_screen_size(windows_screen.LAYOUT.width, windows_screen.LAYOUT.height)


def mashing_run(report, game):
    """Under openbox, twenty seconds of a child mashing mouse and keyboard, then Alt+F4."""
    session = game.session
    layout = windows_screen.LAYOUT
    dialog = windows_screen.DIALOGS[96]
    masher = Masher(session, layout, MASHING_SEED)

    def mash():
        left = MASHING_SECONDS
        while left > 0:
            game.start("mashing")
            game.wait_for_scene()
            left = masher.run(left, game.program.running)
            if left > 0:
                # Ended by the dialog's "Закончить", which a key may reach: as it should.
                game.expect_exit_code(0)

    def bugs_in_place():
        session.move(*MEADOW)
        after = game.wait_until(lambda screen: True, "after-mashing")
        if dialog.shown(board.Screen(after, layout, game.pictures)) is True:
            session.key("Return")
        game.wait_until(lambda screen: board.all_of(*(
            True if screen.bug_at(bug, layout.home(bug)) is True else screen.bug_at(bug, layout.slot_place(bug))
            for bug in board.BUGS)), "bugs-home-or-on-their-slots")

    def alt_f4():
        session.key("alt+F4")
        game.expect_exit_code(0)

    try:
        report.sequence([
            (f"{MASHING_SECONDS:.0f} s of mashing under openbox: the game runs on, or ends only through "
             f"\"Закончить\"", mash),
            ("after it every bug is at home or on its own slot", bugs_in_place),
            ("Alt+F4 then ends the program with exit code 0", alt_f4),
        ])
    finally:
        game.stop()


def second_start_run(report, game):
    """Under openbox, a second start while the game runs behind another window ends, and the game runs on alone.

    Bringing the game forward is Windows' own foreground rule: the program
    the user has just started may hand the foreground on. Wine (8.0) keeps
    that change to itself and asks no window manager to raise or focus the
    window, so the case holds what Wine shows: one game, still running, and
    nothing left by a kill -9 to stop the next start.
    """
    session = game.session
    cover_title = "Another program"
    other = []

    def start():
        game.start("second-start-first")
        game.wait_for_scene()

    def covered():
        other.append(session.launch(["xmessage", "-title", cover_title, "-geometry", "600x300+100+100", "Hello"],
                                    name="xmessage"))
        wait_for(lambda: x_windows.visible_windows(session, title=cover_title), STEP_TIMEOUT, "the other window")
        run_tool(["xdotool", "search", "--name", f"^{cover_title}$", "windowactivate", "--sync"], session.env())

    def second_start_ends():
        second = game.wine.launch(game.exe, "second-start-again")
        got = second.wait_exit(EXIT_TIMEOUT)
        check(got == 0, f"the second start ended with exit code {got}, expected 0")
        game.running()
        check(len(game.visible_x_windows(board.WINDOWS_MAIN_CAPTION)) == 1,
              "the game's window is not shown exactly once after the second start")

    def starts_after_a_kill():
        os.kill(game.program.pid, signal.SIGKILL)
        game.program.wait_exit(EXIT_TIMEOUT)
        start()
        session.key("alt+F4")
        game.expect_exit_code(0)

    try:
        report.sequence([
            ("under openbox the game starts", start),
            ("another program's window takes the front and the keyboard", covered),
            ("a second start ends with exit code 0; one game window, the game running on", second_start_ends),
            ("killed with kill -9, the game starts again at the next start", starts_after_a_kill),
        ])
    finally:
        game.stop()
        for program in other:
            program.stop()


def error_box_in_front_run(report, game, wine):
    """Under openbox the error box stands above the game and takes the keyboard itself."""
    folder = wine.unix_path(MISSING_TEMP)
    shutil.rmtree(folder, ignore_errors=True)

    def shown_in_front():
        wine.set_user_variable("TEMP", MISSING_TEMP)
        game.start("error-box-on-openbox")
        wait_for(lambda: game.running() and game.error_box_shown(), STEP_TIMEOUT, "the error box")
        session = game.session
        box = x_windows.one_visible_window(session, board.ERROR_BOX_TITLE)
        main_window = x_windows.one_visible_window(session, board.WINDOWS_MAIN_CAPTION)
        check(main_window is not None, f"no visible window is called {board.WINDOWS_MAIN_CAPTION}")
        order = x_windows.stacking(session)
        check(box in order and main_window in order and order.index(box) > order.index(main_window),
              f"openbox stacks the error box {box:#x} below the game {main_window:#x}: {order}")
        try:
            wait_for(lambda: x_windows.active_window(session) == box, 3.0, "the error box to be made active")
        except CheckFailed:
            raise CheckFailed(f"the error box {box:#x} is not the active window: "
                              f"{x_windows.active_window(session)} is") from None
        session.save(session.screenshot(), "error-box-in-front")

    def return_answers_ok():
        folder.mkdir(parents=True)
        game.session.move(*MEADOW)
        game.session.key("Return")
        game.wait_for_sound_file(MISSING_TEMP)
        check(not game.error_box_shown(), "an error box is still shown after the copy succeeded")
        game.wait_until(windows_screen.scene, "scene-after-error-box-on-openbox")

    try:
        report.sequence([
            ("under openbox a failed sound copy shows the error box above the game, the active window",
             shown_in_front),
            ("Return, with no help to the focus, answers OK and the retry succeeds", return_answers_ok),
        ])
    finally:
        game.stop()


def desktop_checks(report, exe, assets, out_dir, prefix_folder):
    """The same prefix on a screen with openbox and its panel: the densities of Windows laptops, the error box."""
    layout = windows_screen.LAYOUT
    with Session(layout.width, layout.height, out_dir, desktop.DESKTOPS["openbox"]) as session:
        wine = WinePrefix(session, prefix_folder)
        try:
            wine.set_user_variable("TEMP", DESKTOP_TEMP)
            wine.unix_path(DESKTOP_TEMP).mkdir(parents=True, exist_ok=True)
            game = WindowsGame(session, wine, exe, assets)
            for dpi in (120, 144):
                density_run(report, game, wine, dpi)
            wine.set_dpi(96)
            resolution_change_run(report, game)
            mashing_run(report, game)
            second_start_run(report, game)
            error_box_in_front_run(report, game, wine)
        finally:
            wine.shut_down()


def wine_checks(report, exe, assets, out_dir, touch_probe, backend_tests):
    # Only this run's screenshots and logs, so that none is taken for a new one.
    shutil.rmtree(out_dir, ignore_errors=True)
    layout = windows_screen.LAYOUT
    with tempfile.TemporaryDirectory(prefix="krampliki-wine-", ignore_cleanup_errors=True) as folder, \
            Session(layout.width, layout.height, out_dir) as session:
        wine = WinePrefix(session, Path(folder) / "prefix")
        try:
            if not report.check("a fresh Wine prefix boots on a 1366 x 768 virtual screen", wine.boot):
                return
            report.check("the back-end's translation of window messages, touch among them, and the contract "
                         f"suite over platform.h ({backend_tests.name}): every row as it must be",
                         lambda: wine.run(backend_tests))
            game = WindowsGame(session, wine, exe, assets)
            round_run(report, game, wine)
            exit_picture_run(report, game)
            touch_runs(report, game, Finger(wine, touch_probe))
            cyrillic_temp_run(report, game, wine)
            error_box_runs(report, game, wine)
            missing_description_run(report, game, folder)
        finally:
            wine.shut_down()
        try:
            desktop_checks(report, exe, assets, out_dir / "openbox", Path(folder) / "prefix")
        except HarnessError as error:
            report.fail("openbox and its panel start on a virtual screen", error)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True, type=Path, help="the krampliki.exe to check")
    parser.add_argument("--touch-probe", required=True, type=Path, help="touch_probe.exe, built with it")
    parser.add_argument("--backend-tests", required=True, type=Path, help="win32_backend_tests.exe, built with it")
    parser.add_argument("--source", required=True, type=Path, help="the repository (for assets and resource list)")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    report = Report(expected_errors=(PeFormatError,))
    if not options.exe.is_file():
        report.fail("the .exe exists", f"{options.exe} is missing: build the windows preset first")
    else:
        exe_file_checks(report, options.exe, options.source)
        try:
            wine_checks(report, options.exe.resolve(), options.source / "assets", options.out,
                        options.touch_probe.resolve(), options.backend_tests.resolve())
        except HarnessError as error:
            report.fail("the virtual screen and Wine start", error)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
