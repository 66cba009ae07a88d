"""End-to-end checks of the Windows program: the .exe file, then the .exe under Wine, as named cases.

    python3 -m tests.windows.windows_tests CASE --exe ... --prefix ... --out ...

from the repository's root; tests/windows/CMakeLists.txt registers every
case with CTest (label windows), and tests/windows/run_windows_tests.sh
runs them. The case wine_prefix boots a fresh Wine prefix that the cases
under Wine share, one at a time: each starts a virtual screen of its own,
bare or with openbox and its panel, sets in the prefix what it depends on
(TEMP, the density), and ends every program of the prefix when it ends.

A case prints one PASS or FAIL line per check and a last line "N passed, M
failed", and exits with 1 when anything failed. Checks that build on each
other (one run of the game) stop at the first failure and report the rest as
not reached. Standard library only, plus the end-to-end harness in tests/harness.
"""

import argparse
import json
import os
import shutil
import signal
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from tests.e2e import board
from tests.e2e.mashing import Masher, WayOut
from tests.harness import desktop, x_windows
from tests.harness.cases import exit_cleanly_on_sigterm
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
from tests.windows.windows_finger import Finger, check_every_finger_its_own_and_no_edge_swipes, check_gestures_off
from tests.windows.windows_game import EXIT_TIMEOUT, STEP_TIMEOUT, WindowsGame
from tests.windows.wine_prefix import WinePrefix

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


@dataclass
class WineRig:
    """What a case under Wine works with: the game in the shared prefix on the case's own screen."""

    game: WindowsGame
    options: argparse.Namespace

    @property
    def wine(self):
        return self.game.wine


# --- the .exe as a file -------------------------------------------------------

# Each: what the check says, and the check, given the options.
EXE_CHECKS = {
    "pe32plus_gui": ("the .exe is a PE32+ x86-64 GUI program",
                     lambda options: exe_checks.check_pe32plus_gui(options.exe)),
    "reviewed_imports": ("the .exe imports only functions of tests/windows/reviewed_imports.txt, none newer than Vista",
                         lambda options: exe_checks.check_reviewed_imports(options.exe)),
    "rcdata": ("every listed file, GUK, TFORM1 and TMOREGAMEFORM among them, is an RCDATA resource",
               lambda options: exe_checks.check_rcdata(options.exe, options.source)),
    "icon": ("MAINICON is the 128 x 128 icon of assets/mainicon.ico",
             lambda options: exe_checks.check_icon(options.exe, options.source)),
    "version_block": ("the version block names Мирталон and file version 1.0.0.0",
                      lambda options: exe_checks.check_version_block(options.exe)),
    "manifest": ("the manifest is resource 24/1: Windows Vista to 10, common controls 6, as invoker, dpiAware True",
                 lambda options: exe_checks.check_manifest(options.exe, options.source)),
}


def exe_exists(report, options):
    if options.exe.is_file():
        return True
    report.fail("the .exe exists", f"{options.exe} is missing: build the windows preset first")
    return False


def exe_case(name):
    says, check_exe = EXE_CHECKS[name]

    def case(report, options, out_dir):
        if exe_exists(report, options):
            report.check(says, lambda: check_exe(options))
    return case


# --- the prefix and the screens the cases under Wine run on ---------------------

def prefix_boots(report, options, out_dir):
    """A fresh prefix for the cases under Wine: nothing an earlier run left there can make a check pass."""
    if options.prefix.exists():
        shutil.rmtree(options.prefix)
    layout = windows_screen.LAYOUT
    try:
        with Session(layout.width, layout.height, out_dir) as session:
            wine = WinePrefix(session, options.prefix)
            try:
                report.check("a fresh Wine prefix boots on a 1366 x 768 virtual screen", wine.boot)
            finally:
                wine.shut_down()
    except HarnessError as error:
        report.fail("the virtual screen starts", error)


def under_wine(run, prepare, desktop_kind, failure):
    """A case: `run(report, rig)` in the prefix that wine_prefix booted, on a 1366 x 768 screen of its own with
    `desktop_kind` (None: bare), after `prepare(wine)` has set in the prefix what the case depends on.

    A rig that will not start is a FAIL line called `failure`.
    """
    def case(report, options, out_dir):
        if not exe_exists(report, options):
            return
        layout = windows_screen.LAYOUT
        try:
            with Session(layout.width, layout.height, out_dir, desktop_kind) as session:
                wine = WinePrefix(session, options.prefix)
                try:
                    prepare(wine)
                    run(report, WineRig(WindowsGame(session, wine, options.exe, options.source / "assets"), options))
                finally:
                    wine.shut_down()
        except HarnessError as error:
            report.fail(failure, error)
    return case


def on_bare_screen(run):
    def as_wine_made_it(wine):
        # Whatever the cases before changed: TEMP names the folder TMP still
        # names (Wine makes both the same, and no case changes TMP), and the
        # density Windows starts with.
        wine.set_user_variable("TEMP", wine.user_variable("TMP"))
        wine.set_dpi(96)
    return under_wine(run, as_wine_made_it, None, "the virtual screen and Wine start")


def under_openbox(run):
    """The same prefix on a screen with openbox and its panel: the densities of Windows laptops, the error box."""
    def desktop_temp(wine):
        wine.set_user_variable("TEMP", DESKTOP_TEMP)
        wine.unix_path(DESKTOP_TEMP).mkdir(parents=True, exist_ok=True)
        wine.set_dpi(96)
    return under_wine(run, desktop_temp, desktop.DESKTOPS["openbox"], "openbox and its panel start on a virtual screen")


def missing_temp(wine):
    """TEMP names a folder that is not there, so that a start fails its sound copy; that folder."""
    folder = wine.unix_path(MISSING_TEMP)
    shutil.rmtree(folder, ignore_errors=True)
    wine.set_user_variable("TEMP", MISSING_TEMP)
    return folder


# --- on a bare screen ------------------------------------------------------------

def backend_tables_run(report, rig):
    tests = rig.options.backend_tests
    report.check("the back-end's translation of window messages, touch among them, and the contract "
                 f"suite over platform.h ({tests.name}): every row as it must be", lambda: rig.wine.run(tests))


def round_steps(game, dialog, drag_bug=None):
    """Named steps placing every bug; the last must bring up `dialog`, sized for its density.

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
        # the last bug was placed.
        drag_bug(last, last)
        game.wait_until(lambda screen: board.all_of(dialog.shown(screen), screen.bug_gone(last, layout.home(last))),
                        f"dialog-at-{dialog.dpi}-dpi")

    steps = [(f"bug {b} dragged onto slot {b} snaps there", place(b)) for b in first]
    steps.append((f"bug {last} onto slot {last}, the last placed, brings the dialog, {dialog.width} x "
                  f"{dialog.height} and centred at {dialog.dpi} DPI", place_last))
    return steps


def round_run(report, rig):
    """Scene, sound file, carrying, dropping, the dialog and its "Закончить"."""
    game, wine = rig.game, rig.wine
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


def exit_picture_run(report, rig):
    game = rig.game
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


def touch_round_run(report, rig):
    """A finger instead of the mouse: its input as Windows makes it from a touch screen, sent by touch_probe.

    What this proves and what it cannot is said in windows_finger.py.
    """
    game = rig.game
    finger = Finger(rig.wine, rig.options.touch_probe)
    layout = windows_screen.LAYOUT
    dialog = windows_screen.DIALOGS[96]

    def drag_bug(bug, slot):
        finger.drag(layout.grip(bug), layout.slot_centre(slot))

    def main_window_gestures_off():
        check_gestures_off(finger.gestures_of(board.WINDOWS_MAIN_CAPTION))

    def main_window_touch_messages_and_edge_swipes():
        print("the system answers:", check_every_finger_its_own_and_no_edge_swipes(
            finger.gestures_of(board.WINDOWS_MAIN_CAPTION)))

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

    try:
        report.sequence([
            ("by touch: started again for a finger", lambda: game.start_playable("touch")),
            ("by touch: the main window answers Windows' gesture question, and carries as "
             "MicrosoftTabletPenServiceProperty, press-and-hold, flicks and tap feedback off",
             main_window_gestures_off),
            ("by touch: the main window asked for the touch messages and keeps the system's edge swipes off, "
             "where the system tells", main_window_touch_messages_and_edge_swipes),
            ("by touch: a finger held on bug 3 (the right button with the touch signature) and moved onto "
             "slot 3 carries nothing", held_finger_carries_nothing),
            *[(f"by touch: {name}", step) for name, step in round_steps(game, dialog, drag_bug)],
            ("by touch: the dialog's window turns off the same gestures", dialog_gestures_off),
            ("by touch: a tap on \"Закончить\" ends the program with exit code 0", tap_finish),
        ])
    finally:
        game.stop()


def touch_exit_picture_run(report, rig):
    game = rig.game
    finger = Finger(rig.wine, rig.options.touch_probe)

    def tap_exit_picture():
        game.start("touch-exit-picture")
        game.wait_for_scene()
        picture = windows_screen.LAYOUT.exit_box
        finger.tap((picture.left + picture.width // 2, picture.top + picture.height // 2))
        game.expect_exit_code(0)

    try:
        report.sequence([("by touch: a tap on the exit picture ends the program with exit code 0",
                          tap_exit_picture)])
    finally:
        game.stop()


def cyrillic_temp_run(report, rig):
    game, wine = rig.game, rig.wine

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


def error_box_ok_run(report, rig):
    game = rig.game
    folder = missing_temp(rig.wine)

    def ok_goes_on():
        game.start("error-box-ok")
        game.wait_for_error_box("error-box")
        # With the folder there, the copy that OK lets the program retry succeeds.
        folder.mkdir(parents=True)
        game.session.key("Return")
        game.wait_for_sound_file(MISSING_TEMP)
        check(not game.error_box_shown(), "an error box is still shown after the copy succeeded")
        game.wait_until(windows_screen.scene, "scene-after-error-box")

    try:
        report.sequence([("a failed sound copy shows the error box; OK (Return) goes on and the retry succeeds",
                          ok_goes_on)])
    finally:
        game.stop()


def error_box_abort_run(report, rig):
    game = rig.game
    missing_temp(rig.wine)

    def abort_ends():
        game.start("error-box-abort")
        game.wait_for_error_box("error-box-again")
        # Tab moves from OK, the default, to Abort.
        game.session.key("Tab", "Return")
        game.expect_exit_code(0)

    try:
        report.sequence([("Abort (Tab, Return) in the error box ends the program with exit code 0", abort_ends)])
    finally:
        game.stop()


def error_box_killed_run(report, rig):
    game = rig.game
    missing_temp(rig.wine)

    def killed_takes_the_box():
        game.start("error-box-killed")
        game.wait_for_error_box("error-box-before-the-kill")
        os.kill(game.program.pid, signal.SIGKILL)
        game.program.wait_exit(EXIT_TIMEOUT)
        wait_for(lambda: not game.error_box_shown(), STEP_TIMEOUT, "the error box to go with the program")

    try:
        report.sequence([("the program killed (kill -9) with its error box up takes the box with it",
                          killed_takes_the_box)])
    finally:
        game.stop()


def missing_description_run(report, rig):
    game = rig.game

    def start_without_tform1():
        # The same program with its main window's description under another
        # name (same length, same place in the sorted directory).
        with tempfile.TemporaryDirectory(prefix="krampliki-wine-") as folder:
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


# --- under openbox ------------------------------------------------------------------

def density_run(dpi):
    """At `dpi` under openbox: the scene as at 96, the dialog scaled and centred, its keys, Alt+F4."""
    def run(report, rig):
        game, wine = rig.game, rig.wine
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
    return run


def resolution_change_run(report, rig):
    """Under openbox the screen's resolution drops while the game runs: the window and the scene follow it.

    Wine (8.0) passes no RandR change on to the program as WM_DISPLAYCHANGE;
    openbox fits the full-screen window to the smaller screen and the
    program lays the scene out for the size it is given. Growing back is
    left out: Wine then often keeps the window at the smaller size itself.
    """
    game = rig.game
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


def mashing_run(report, rig):
    """Under openbox, twenty seconds of a child mashing mouse and keyboard, then Alt+F4."""
    game = rig.game
    session = game.session
    layout = windows_screen.LAYOUT
    dialog = windows_screen.DIALOGS[96]
    left_at, top_at = dialog.place()
    finish = dialog.finish_button
    finish_box = Box(left_at + finish.left, top_at + finish.top, finish.width, finish.height)

    def dialog_up():
        return dialog.shown(board.Screen(session.screenshot(), layout, game.pictures)) is True

    masher = Masher(session, layout, MASHING_SEED, WayOut(finish_box, dialog_up))

    def mash():
        left = MASHING_SECONDS
        while left > 0:
            game.start("mashing")
            game.wait_for_scene()
            left = masher.run(left, game.program.running)
            if left > 0:
                # Only the dialog's "Закончить" may have ended it, a key or a click on it.
                check(masher.ended_through is not None,
                      f"the game ended after {masher.acts} acts, none of them a way out it offered")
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


def second_start_run(report, rig):
    """Under openbox, a second start while the game runs behind another window ends, and the game runs on alone;
    minimised from the task bar, a second start restores it.

    Bringing the game forward is Windows' own foreground rule: the program
    the user has just started may hand the foreground on. Wine (8.0) keeps
    that change to itself and asks no window manager to raise or focus the
    window, so the case holds what Wine shows: one game, still running, and
    nothing left by a kill -9 to stop the next start.
    """
    game = rig.game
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

    def minimised():
        answer = json.loads(game.wine.run(rig.options.shell_probe, "minimise", game.exe.name))
        check(answer == {"iconic": True},
              "the task bar's minimise command leaves the game's window on the screen")
        wait_for(lambda: not game.visible_x_windows(board.WINDOWS_MAIN_CAPTION), STEP_TIMEOUT,
                 "the game's window to leave the screen")

    def second_start_restores():
        second = game.wine.launch(game.exe, "second-start-restores")
        got = second.wait_exit(EXIT_TIMEOUT)
        check(got == 0, f"the second start ended with exit code {got}, expected 0")
        windows = json.loads(game.wine.run(rig.options.shell_probe, "windows", game.exe.name))
        main = [w for w in windows if w["title"] == board.WINDOWS_MAIN_CAPTION]
        check(len(main) == 1 and not main[0]["iconic"] and main[0]["foreground"],
              f"the game's window is not back, restored and in the foreground: {windows}")
        check(len(game.visible_x_windows(board.WINDOWS_MAIN_CAPTION)) == 1,
              "the game's window is not shown exactly once after the second start")
        # Wine asks openbox neither to raise nor to focus it, and openbox
        # keeps a full-screen window that has no focus below its panel and
        # the other program: the bugs' column is what shows of it for sure.
        game.wait_until(board.Screen.bugs_home, "restored")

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
            ("the task bar's minimise command takes the game off the screen", minimised),
            ("a second start then restores it: its one window shows the scene again", second_start_restores),
            ("killed with kill -9, the game starts again at the next start", starts_after_a_kill),
        ])
    finally:
        game.stop()
        for program in other:
            program.stop()


def error_box_in_front_run(report, rig):
    """Under openbox the error box stands above the game and takes the keyboard itself."""
    game = rig.game
    folder = missing_temp(rig.wine)

    def shown_in_front():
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


# --- the cases ---------------------------------------------------------------------

# By name; each takes the report, the options and its folder for screenshots and logs.
CASES = {
    "wine_prefix": prefix_boots,
    **{f"exe_{name}": exe_case(name) for name in EXE_CHECKS},
    "backend_tables": on_bare_screen(backend_tables_run),
    "round": on_bare_screen(round_run),
    "exit_picture": on_bare_screen(exit_picture_run),
    "touch_round": on_bare_screen(touch_round_run),
    "touch_exit_picture": on_bare_screen(touch_exit_picture_run),
    "cyrillic_temp": on_bare_screen(cyrillic_temp_run),
    "error_box_ok": on_bare_screen(error_box_ok_run),
    "error_box_abort": on_bare_screen(error_box_abort_run),
    "error_box_killed": on_bare_screen(error_box_killed_run),
    "missing_description": on_bare_screen(missing_description_run),
    **{f"openbox_{dpi}_dpi": under_openbox(density_run(dpi)) for dpi in (120, 144)},
    "openbox_resolution_change": under_openbox(resolution_change_run),
    "openbox_mashing": under_openbox(mashing_run),
    "openbox_second_start": under_openbox(second_start_run),
    "openbox_error_box_in_front": under_openbox(error_box_in_front_run),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--exe", required=True, type=Path, help="the krampliki.exe to check")
    parser.add_argument("--touch-probe", required=True, type=Path, help="touch_probe.exe, built with it")
    parser.add_argument("--backend-tests", required=True, type=Path, help="win32_backend_tests.exe, built with it")
    parser.add_argument("--shell-probe", required=True, type=Path, help="shell_probe.exe, built with it")
    parser.add_argument("--source", required=True, type=Path, help="the repository (for assets and resource list)")
    parser.add_argument("--prefix", required=True, type=Path,
                        help="the Wine prefix that the case wine_prefix makes and the cases under Wine share")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    for name in ("exe", "touch_probe", "backend_tests", "shell_probe", "prefix"):
        setattr(options, name, getattr(options, name).resolve())
    exit_cleanly_on_sigterm(options.case)
    out_dir = options.out / options.case
    # Only this run's screenshots and logs, so that none is taken for a new one.
    shutil.rmtree(out_dir, ignore_errors=True)
    report = Report(expected_errors=(PeFormatError,))
    CASES[options.case](report, options, out_dir)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
