"""What the game's screen should look like, and the moves a child makes on it.

The places are the worked numbers for the screen sizes the cases use, read
from tests/support/worked_places.toml, which the game tests and the
benchmarks read too: written out rather than computed, so that a wrong layout
formula in the program cannot be mirrored by the same formula here.
"""

from collections import Counter
import dataclasses
import os
from dataclasses import dataclass
from pathlib import Path
import subprocess
import tempfile
import tomllib

from tests.harness import x_windows
from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.geometry import Box
from tests.harness.image import Image, hsv
from tests.harness.picture import Picture, match_share, picture_at
from tests.harness.user_account import SESSION_VARIABLES
from tests.harness.waiting import wait_for

# The titles of the game's windows, as the window manager reads them. The
# Linux program names its one window after itself; the Windows program's
# main window keeps its caption, the task bar showing the program's name.
MAIN_TITLE = "Крамплики"
WINDOWS_MAIN_CAPTION = "Ворбилон"
WINDOWS_DIALOG_CAPTION = "MoreGameForm"
ERROR_BOX_TITLE = "Крамплики"
# The class of the Linux program's window: the application id.
APP_ID = "ru.mirtalon.Krampliki"

# The places a person measured on the screen, the one copy the game tests and the benchmarks read too.
with (Path(__file__).resolve().parent.parent / "support" / "worked_places.toml").open("rb") as _file:
    _WORKED = tomllib.load(_file)

# The bugs by number: as many as the worked places list.
BUGS = range(1, 1 + sum(control.startswith("ImageBug") for control in _WORKED["places"]))
# The bugs at home are drawn in this order, each over those before it.
BUG_DRAWING_ORDER = tuple(_WORKED["bug_drawing_order"])
# The sizes of the pictures; the flower and the markers are drawn smaller on short screens.
BUG_WIDTH, BUG_HEIGHT = 150, 152
MARKER_SIZE = 150
FLOWER_WIDTH, FLOWER_HEIGHT = 752, 748
EXIT_WIDTH, EXIT_HEIGHT = 201, 100
# The dialog's picture as stored: drawn across the dialog's whole width at its top.
WELL_DONE_SIZE = (500, 249)


@dataclass(frozen=True)
class Dialog:
    """The end-of-round dialog at one density: its size, its two buttons in its own coordinates, and
    where it shows on each screen it was measured on."""
    dpi: int
    width: int
    height: int
    play_again: Box
    finish: Box
    at: dict

    @property
    def picture_height(self):
        return WELL_DONE_SIZE[1] * self.width // WELL_DONE_SIZE[0]


DIALOGS = {int(dpi): Dialog(int(dpi), *worked["size"], Box(*worked["play_again"]), Box(*worked["finish"]),
                            worked.get("at", {}))
           for dpi, worked in _WORKED["dialog"].items()}
# The dialog at the density the cases' screens give it unless they set one:
# a desktop that sets none counts as 120 pixels per inch.
DESIGN_DPI = 120
DIALOG_WIDTH, DIALOG_HEIGHT = DIALOGS[DESIGN_DPI].width, DIALOGS[DESIGN_DPI].height
# Both buttons of the dialog, in the dialog's own coordinates.
PLAY_AGAIN_BUTTON = DIALOGS[DESIGN_DPI].play_again
FINISH_BUTTON = DIALOGS[DESIGN_DPI].finish


def _corner(box):
    return box.left, box.top


@dataclass(frozen=True)
class Layout:
    width: int
    height: int
    # The box of each control of the main window, by its name.
    places: dict
    dialog: Dialog = DIALOGS[DESIGN_DPI]

    def at_density(self, dpi):
        """The same screen with the dialog at `dpi` pixels per inch (the main window never changes)."""
        return dataclasses.replace(self, dialog=DIALOGS[dpi])

    @property
    def flower(self):
        return _corner(self.places["ImageMain"])

    @property
    def markers(self):
        return {bug: _corner(self.marker_box(bug)) for bug in BUGS}

    @property
    def marker_size(self):
        """Under 600 rows the flower and its markers are drawn smaller."""
        return self.places["ImageSvet1"].width

    def home(self, bug):
        return _corner(self.home_box(bug))

    def home_box(self, bug):
        return self.places[f"ImageBug{bug}"]

    @property
    def exit_box(self):
        return self.places["Image1"]

    def covering_home(self, bug):
        """What lies over bug `bug` at home: the homes drawn after it, and the exit picture."""
        later = BUG_DRAWING_ORDER[BUG_DRAWING_ORDER.index(bug) + 1:]
        return (*(self.home_box(other) for other in later), self.exit_box)

    def grip(self, bug):
        """A point a child can press to pick the bug up at home: the middle of what shows of it."""
        left, top = self.home(bug)
        x = left + BUG_WIDTH // 2
        showing = [y for y in range(top, top + BUG_HEIGHT)
                   if not any(box.left <= x < box.right and box.top <= y < box.bottom
                              for box in self.covering_home(bug))]
        if not showing:
            raise HarnessError(f"bug {bug} is wholly covered at home on a {self.width}x{self.height} screen")
        return x, (showing[0] + showing[-1]) // 2

    def marker_box(self, bug):
        return self.places[f"ImageSvet{bug}"]

    def slot_place(self, bug):
        """Where bug `bug` sits on its slot: on the marker's corner, or centred on a smaller marker."""
        left, top = self.markers[bug]
        inset = (MARKER_SIZE - self.marker_size) // 2
        return left - inset, top - inset

    def slot_centre(self, bug):
        """Where to let go of bug `bug` so that, centred on the pointer, it lands exactly on its slot."""
        left, top = self.slot_place(bug)
        return left + BUG_WIDTH // 2, top + BUG_HEIGHT // 2

    @property
    def dialog_box(self):
        dialog = self.dialog
        return Box(*dialog.at[f"{self.width}x{self.height}"], dialog.width, dialog.height)

    def dialog_point(self, box):
        """The screen point at the middle of `box`, given in dialog coordinates."""
        dialog = self.dialog_box
        return dialog.left + box.left + box.width // 2, dialog.top + box.top + box.height // 2


def leg_crossings(width, height):
    """(bug, point) where a neighbour's leg crosses the middle of the bug's body, as measured on that screen."""
    return [(int(control.removeprefix("ImageBug")), tuple(point))
            for control, point in _WORKED["leg_crossings"][f"{width}x{height}"].items()]


# The worked screens by (width, height).
LAYOUTS = {(width, height): Layout(width, height, {control: Box(*at[i]) for control, at in _WORKED["places"].items()})
           for i, (width, height) in enumerate(_WORKED["sizes"])}


# --- colours ------------------------------------------------------------------

def _hue_class(low, high, min_saturation, min_value):
    """A predicate for saturated colours with a hue in [low, high] degrees, round through 0 when low > high."""
    def matches(rgb):
        hue, saturation, value = hsv(rgb)
        in_range = low <= hue <= high if low <= high else hue >= low or hue <= high
        return in_range and saturation >= min_saturation and value >= min_value
    return matches


LABEL_PURPLE = _hue_class(285, 315, 0.6, 0.3)
# Each bug's own colour, its wing cases': most of what shows of it (its head,
# legs and spots are black like every other bug's). Deeper than the sky and
# the hills behind the homes; a petal of the same colour may lie there too.
BUG_COLOURS = {
    1: _hue_class(38, 57, 0.5, 0.4),    # yellow
    2: _hue_class(352, 6, 0.5, 0.4),    # red
    3: _hue_class(186, 199, 0.55, 0.4),  # sky blue, deeper than the sky
    4: _hue_class(72, 87, 0.75, 0.4),   # green, deeper than the hills
    5: _hue_class(282, 297, 0.5, 0.4),  # purple
}
# How many rows the middle of a fingertip's touch is looked for in.
FINGER_BAND = 16


def white(rgb):
    return min(rgb) >= 240 and max(rgb) - min(rgb) <= 12


# --- what the screen shows ----------------------------------------------------

class Pictures:
    """The game's own pictures at the sizes it shows them, to look for on the screen."""

    def __init__(self, assets):
        self.assets = Path(assets)
        self._loaded = {}

    def _get(self, name, width, height):
        key = (name, width, height)
        if key not in self._loaded:
            self._loaded[key] = Picture(self.assets / name, width, height)
        return self._loaded[key]

    def bug(self, bug):
        return self._get(f"bug{bug}.png", BUG_WIDTH, BUG_HEIGHT)

    def marker(self, size):
        return self._get("marker.png", size, size)

    @property
    def exit(self):
        return self._get("exit_button.png", EXIT_WIDTH, EXIT_HEIGHT)

    @property
    def flower(self):
        return self._get("flower.png", FLOWER_WIDTH, FLOWER_HEIGHT)

    def well_done(self, width, height):
        """The end-of-round dialog's picture, at the size the dialog's density gives it."""
        return self._get("well_done.jpg", width, height)


class Screen:
    """Checks of one screenshot against the layout; each gives True, or a text saying what is wrong."""

    def __init__(self, image, layout, pictures):
        self.image = image
        self.layout = layout
        self.pictures = pictures

    def _hidden(self, bug, place):
        # At home the bugs drawn later and the exit picture lie over it.
        return self.layout.covering_home(bug) if place == self.layout.home(bug) else (self.layout.exit_box,)

    def bug_at(self, bug, place):
        verdict = picture_at(self.image, self.pictures.bug(bug), *place, hidden=self._hidden(bug, place))
        return True if verdict is True else f"bug {bug}: {verdict}"

    def bug_gone(self, bug, place):
        share = match_share(self.image, self.pictures.bug(bug), *place, hidden=self._hidden(bug, place))
        return True if share < 0.3 else f"bug {bug} is still at {place} ({share:.0%} of it shows)"

    def bugs_home(self):
        return all_of(*(self.bug_at(bug, self.layout.home(bug)) for bug in BUGS))

    def _mark_box(self, bug):
        # Where the marker's white question mark must lie on the screen.
        ink = self.pictures.marker(self.layout.marker_size).extent()
        left, top = self.layout.markers[bug]
        return Box(left + ink.left, top + ink.top, ink.width, ink.height)

    def question_mark(self, bug):
        wanted = self._mark_box(bug)
        # Look well around it, so that a mark drawn a little off is seen where it is.
        seen = self.image.extent(wanted.grown(20), white)
        if seen is None:
            return f"no white question mark at marker {bug}, expected within {wanted}"
        edges = (seen.left - wanted.left, seen.top - wanted.top,
                 seen.right - wanted.right, seen.bottom - wanted.bottom)
        if max(map(abs, edges)) > 2:
            return f"marker {bug}'s question mark spans {seen}, expected {wanted}"
        return True

    def no_question_mark(self, bug):
        box = self._mark_box(bug)
        share = self.image.share(box, white)
        return True if share < 0.02 else f"marker {bug} is still shown: {share:.0%} white in {box}"

    def markers_shown(self, clear_of=None):
        """Every marker shows its question mark; with `clear_of`, those not under that box."""
        return all_of(*(self.question_mark(bug) for bug in BUGS
                        if clear_of is None or not clear_of.overlaps(self.layout.marker_box(bug))))

    def markers_hidden(self):
        """No marker shows its question mark; one with its bug sitting on it is left out (the bug's eyes are white)."""
        return all_of(*(self.no_question_mark(bug) for bug in BUGS
                        if match_share(self.image, self.pictures.bug(bug), *self.layout.slot_place(bug)) < 0.85))

    def exit_picture(self):
        return picture_at(self.image, self.pictures.exit, self.layout.exit_box.left, self.layout.exit_box.top)

    def flower(self):
        # The markers and, on short screens, the caption stand over parts of it.
        return picture_at(self.image, self.pictures.flower, *self.layout.flower, least_share=0.75)

    def _dialog_band(self):
        dialog = self.layout.dialog_box
        # Between the picture and the buttons, three rows clear of each
        # (at 96 pixels per inch only 15 rows lie between them).
        top = self.layout.dialog.picture_height + 3
        return Box(dialog.left, dialog.top + top, dialog.width, self.layout.dialog.play_again.top - 3 - top)

    def dialog(self):
        """The end-of-round dialog stands centred, its white band below the picture, its two buttons in it."""
        dialog = self.layout.dialog_box
        band = self._dialog_band()
        band_white = self.image.share(band, white)
        if band_white < 0.98:
            return f"the dialog's white band {band} is only {band_white:.0%} white"
        for outside in (Box(dialog.left - 4, band.top, 3, band.height),
                        Box(dialog.right + 1, band.top, 3, band.height)):
            if self.image.share(outside, white) > 0.9:
                return f"white goes on outside the dialog at {outside}: not centred, or not {dialog.width} wide"
        for name, button in (("Играть еще раз", self.layout.dialog.play_again), ("Закончить", self.layout.dialog.finish)):
            verdict = self._button(name, Box(dialog.left + button.left, dialog.top + button.top,
                                             button.width, button.height))
            if verdict is not True:
                return verdict
        return True

    def _button(self, name, box):
        # A push button is drawn face and frame over its whole box, none of it
        # white, with the white band right around it.
        inside = Box(box.left + 3, box.top + 3, box.width - 6, box.height - 6)
        if self.image.share(inside, white) > 0.05:
            return f"no button \"{name}\" over {box}"
        around = (Box(box.left - 5, box.top, 3, box.height), Box(box.right + 2, box.top, 3, box.height),
                  Box(box.left, box.top - 5, box.width, 3), Box(box.left, box.bottom + 2, box.width, 3))
        for strip in around:
            if self.image.share(strip, white) < 0.95:
                return f"the button \"{name}\" reaches beyond {box} into {strip}"
        return True

    def bug_hanging_at(self, bug, point, reach=16):
        """True, or why not: bug `bug` is drawn centred on `point`, or up to `reach` pixels behind it.

        So hangs a carried bug from its pointer. It is found by its colour,
        then held against its picture there.
        """
        picture = self.pictures.bug(bug)
        around = Box(point[0] - BUG_WIDTH // 2, point[1] - BUG_HEIGHT // 2, BUG_WIDTH, BUG_HEIGHT).grown(reach)
        seen = self.image.extent(around, BUG_COLOURS[bug])
        if seen is None:
            return f"bug {bug} hangs nowhere near {point}"
        ink = picture.extent_of(BUG_COLOURS[bug])
        left, top = seen.left - ink.left, seen.top - ink.top
        share = match_share(self.image, picture, left, top)
        if share < 0.85:
            return f"bug {bug} does not hang at {point}: at ({left},{top}), where its colour shows, {share:.0%} matches"
        return True

    def bug_grip(self, bug):
        """Where a finger takes bug `bug` at home: the middle of the densest band of its colour that shows.

        Looks only where its picture is drawn, not what shows through around
        it, and where no bug drawn later and no exit picture lies over its
        home; takes the FINGER_BAND rows holding the most of its colour there.
        None when none of it shows.
        """
        home = self.layout.home_box(bug)
        covering = self.layout.covering_home(bug)
        picture = self.pictures.bug(bug)
        body = [(x, y) for x, y in self.image.matching(home, BUG_COLOURS[bug])
                if picture.opaque(x - home.left, y - home.top)
                and not any(box.left <= x < box.right and box.top <= y < box.bottom for box in covering)]
        if not body:
            return None
        per_row = Counter(y for _, y in body)
        top = max(range(home.top, home.bottom - FINGER_BAND + 1),
                  key=lambda first: sum(per_row[y] for y in range(first, first + FINGER_BAND)))
        across = sorted(x for x, y in body if top <= y < top + FINGER_BAND)
        return across[len(across) // 2], top + FINGER_BAND // 2

    def no_dialog(self):
        return True if self.image.share(self._dialog_band(), white) < 0.5 else "the dialog is still shown"


def all_of(*verdicts):
    """True when every verdict is True, else the reasons joined."""
    reasons = [v for v in verdicts if v is not True]
    return True if not reasons else "; ".join(reasons)


def add_arguments(parser):
    parser.add_argument("--assets", required=True, type=Path, help="the game's assets folder")
    parser.add_argument("--headless-frame", required=True, type=Path,
                        help="the tool that writes what the headless back-end shows in a given state")
    parser.add_argument("--grab-probe", required=True, type=Path,
                        help="the tool that tells whether another client holds the pointer grabbed")
    parser.add_argument("--wayland-input", type=Path,
                        help="the tool that gives a headless Wayland compositor a pointer and a keyboard")


# --- playing ------------------------------------------------------------------

def game_env(temp_dir, **extra):
    """The program's environment: its own temporary folder, and no sound card unless a case asks."""
    return {"TEMP": str(temp_dir), "SDL_AUDIODRIVER": "dummy", **extra}


class Game:
    """The game running on a session's screen, with the moves a child makes."""

    def __init__(self, session, case, env=None, unset=(), monitor=None, wayland=False, extra_env=None,
                 account=None, dpi=None):
        """`monitor` is the (width, height) of the monitor at the screen's origin the game
        should cover, when the screen holds more than one; by default the whole screen.

        `env` replaces the program's usual environment (game_env); `extra_env`
        adds to it. `wayland` has SDL draw on the session's Wayland display
        instead of its X server. `account` (a UserAccount) runs the game as
        that ordinary user instead of the case's (see Case.account). `dpi` is the density the
        desktop asks for, when the case sets one; natively on Wayland, by default the
        output's (the session's screen is then sway's)."""
        self.session = session
        if wayland and dpi is None:
            dpi = session.screen.dpi
        self.layout = LAYOUTS[monitor or (session.width, session.height)]
        self.dpi = dpi
        if dpi is not None:
            self.layout = self.layout.at_density(dpi)
        self.pictures = Pictures(case.options.assets)
        self._headless_frame = case.options.headless_frame
        self._grab_probe = case.options.grab_probe
        self._temp = tempfile.TemporaryDirectory(prefix="krampliki-e2e-")
        self.temp_dir = Path(self._temp.name)
        env = {**(game_env(self.temp_dir) if env is None else env), **(extra_env or {})}
        command = case.command
        self.account = account or getattr(case, "account", None)
        if self.account is not None:
            command, env, unset = self._as_account(command, env, unset)
        if wayland:
            env["SDL_VIDEODRIVER"] = "wayland"
            # The rigs' compositors draw with pixman, on machines with no
            # graphics card. Mesa then looks for a card's driver first and,
            # from the version in Debian testing on, prints each failure
            # before it draws in software; told so at once, it prints nothing.
            env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
            # In the sanitizer build, LeakSanitizer blames the Wayland client
            # library, SDL's Wayland code and Mesa's driver (unloaded by then)
            # for what they keep until the process ends; the game's own leaks
            # are judged on X11 by every other case.
            env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.program = session.launch(command, env=env, unset=unset, cwd=self.temp_dir, name="krampliki")

    def _as_account(self, command, env, unset):
        """The program started as the case's account, in its session, with no temporary folder named:
        the sound goes where that account's own game puts it."""
        env = {k: v for k, v in env.items() if k != "TEMP"}
        env.update(self.account.session_env())
        unset = (*unset, *(name for name in SESSION_VARIABLES if name not in env))
        os.chown(self.temp_dir, self.account.uid, self.account.gid)
        return self.account.command(command), env, unset

    @property
    def sound_file(self):
        """Where the start-up timer writes the bug sound."""
        folder = self.account.sound_folder() if self.account is not None else self.temp_dir
        return folder / "guk.wav"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.program.stop()
        self._temp.cleanup()

    def wait_until(self, condition, label):
        """Waits until `condition(Screen)` holds on a screenshot; see Session.wait_until."""
        return self.session.wait_until(lambda image: condition(Screen(image, self.layout, self.pictures)), label)

    def headless_screen(self, state):
        """What the game shows in `state` on a screen of this size, composed on the headless back-end."""
        path = self.temp_dir / f"expected-{state}.ppm"
        command = [str(self._headless_frame), f"{self.layout.width}x{self.layout.height}", state, str(path)]
        if self.dpi is not None:
            command.append(str(self.dpi))
        done = subprocess.run(command, capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise HarnessError(f"{' '.join(command)} failed: {done.stderr.strip()}")
        return Image.from_ppm(path.read_bytes())

    def wait_until_exactly(self, state, label, apart_from=None):
        """Waits until the screen shows, to the last bit, what the headless back-end shows in `state`.

        Both run the same game code on the same pictures, so every pixel of
        the game's monitor must agree, but for the box `apart_from` when
        given; the picture expected is kept beside the screenshot when not.
        """
        expected = self.headless_screen(state)
        game_area = Box(0, 0, self.layout.width, self.layout.height)
        try:
            return self.session.wait_until(
                lambda image: image.crop(game_area).difference(expected, apart_from) or True, label)
        except CheckFailed as failure:
            path = self.session.save(expected, label + "-expected")
            raise CheckFailed(f"{failure}; expected from the headless back-end: {path}") from None

    def expect_pointer_free(self, when):
        """No client keeps the pointer grabbed: other programs still get their clicks.

        Only X clients can grab; a Wayland compositor keeps the pointer itself.
        """
        if not self.session.grabs_visible:
            return
        holder = None

        def free():
            nonlocal holder
            holder = self.session.pointer_grabbed(self._grab_probe)
            return holder is None
        try:
            wait_for(free, 2.0, "the pointer to be free")
        except CheckFailed:
            raise CheckFailed(f"the pointer stays grabbed {when}: {holder}") from None

    def wait_for_scene(self):
        self.session.wait_for_first_frame(self.program)
        self.wait_until(Screen.bugs_home, "scene")
        if self.account is not None:
            uid = os.stat(f"/proc/{self.program.pid}").st_uid
            check(uid == self.account.uid, f"the game runs as uid {uid}, not as {self.account.name}")

    def wait_for_tables(self):
        """Waits for the start-up timer, about a second after start, to record where homes and slots are.

        Until then a drop has no slot to land on. The same timer step then
        copies the bug sound into the temporary folder, which shows it is done.
        """
        copy = self.sound_file
        wait_for(copy.exists, 5.0, f"the start-up timer to write {copy}")

    def grip(self, bug):
        """Where the child presses to pick bug `bug` up at home."""
        return self.layout.grip(bug)

    def carry(self, bug, to):
        """Picks bug `bug` up at home and lets go with the pointer at `to`."""
        self.session.drag(self.grip(bug), to, steps=10)

    def hold_over(self, bug, to, label):
        """Picks bug `bug` up at home and carries it to `to` without letting go.

        Waits until the screen shows the carry (the bug off home, the markers
        shown), so that what follows the release cannot be mistaken for a
        screen the program has not yet changed.
        """
        self.session.press_and_move(self.grip(bug), to, steps=10)
        home = self.layout.home(bug)
        # The bug may rest up to 15 pixels off the pointer; the markers under it cannot be seen.
        carried = Box(to[0] - BUG_WIDTH // 2, to[1] - BUG_HEIGHT // 2, BUG_WIDTH, BUG_HEIGHT).grown(16)
        self.wait_until(lambda screen: all_of(screen.bug_gone(bug, home), screen.markers_shown(clear_of=carried)),
                        label)

    def place(self, bug):
        """Carries bug `bug` onto its own slot and sees it sit there, covering the marker, the pointer let go.

        A bug still carried hangs over its slot just the same; only a drop
        hides the markers.
        """
        self.carry(bug, self.layout.slot_centre(bug))
        self.wait_until(lambda screen: all_of(screen.bug_at(bug, self.layout.slot_place(bug)), screen.markers_hidden()),
                        f"bug{bug}-on-its-slot")
        self.expect_pointer_free(f"after bug {bug} was placed")

    def play_round_seen_exactly_then_finish(self):
        """The scene pixel for pixel, a round to the dialog, the dialog pixel for pixel, "Закончить", exit 0."""
        self.wait_for_scene()
        self.wait_until_exactly("scene", "scene-exactly")
        self.wait_for_tables()
        self.play_round()
        self.wait_until_exactly("dialog", "dialog-exactly")
        self.press_dialog_button(self.layout.dialog.finish)
        self.expect_exit(0)

    def play_round(self):
        """Places every bug; the last drop must bring up the dialog.

        The dialog stands over the flower and hides the last slot, so the last
        bug is seen only to have left home.
        """
        *first, last = BUGS
        for bug in first:
            self.place(bug)
        self.carry(last, self.layout.slot_centre(last))
        self.wait_until(lambda screen: all_of(screen.dialog(), screen.bug_gone(last, self.layout.home(last))),
                        "dialog")

    def press_dialog_button(self, button):
        self.session.click(*self.layout.dialog_point(button))

    def expect_exit(self, code=0, timeout=5.0):
        got = self.program.wait_exit(timeout)
        check(got == code, f"the program ended with exit code {got}, expected {code}:\n{self.program.output()}")

    def error_boxes(self):
        """The X windows of the game's error box now shown.

        The box bears the program's name, as the game's own window does: told
        apart by its class, read after the titles so that a window just made
        has its class read too.
        """
        named = x_windows.top_level_windows(self.session, ERROR_BOX_TITLE)
        game_windows = x_windows.windows_of_instance(self.session, APP_ID)
        return [window for window in named if window not in game_windows]

    def expect_running(self, for_seconds=1.0):
        """Nothing ends the program within `for_seconds`."""
        try:
            wait_for(lambda: not self.program.running(), for_seconds, "an unwanted exit")
        except CheckFailed:
            return
        raise CheckFailed(f"the program ended (exit code {self.program.wait_exit(0)}) "
                          f"when it should have kept running:\n{self.program.output()}")
