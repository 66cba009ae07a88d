"""A three-year-old at the mouse and keyboard, from a fixed seed.

Random pointer moves, presses and releases of buttons 1 to 3, double
clicks, the wheel, and keys (letters, Escape, Return, space, Tab, F1 to
F12, Alt+Tab). Never Alt+F4, and no button is let go over the exit
picture: either would end the game on purpose. So the one way out left is
the dialog's "Закончить", by a click or by a key, and the game may end
only right after an act that could have taken it with the dialog up: an
end anywhere else (F4 alone, say) is the game's fault, and `run` says so.
"""

import random
import time

from tests.e2e import board
from tests.harness.geometry import Box

KEYS = (*"abcdefghijklmnopqrstuvwxyz", "Escape", "Return", "space", "Tab", *(f"F{n}" for n in range(1, 13)),
        "alt+Tab")
# How often each kind of act comes, out of the sum.
ACTS = {"move": 40, "press": 14, "release": 14, "double_click": 6, "wheel": 8, "key": 18}
# The keys that press the dialog's focused button.
BUTTON_KEYS = ("Return", "space")
# How long a game that was shown the way out may take to end.
WAY_OUT_SECONDS = 2.0


class WayOut:
    """The dialog's "Закончить": its box on the screen, and `dialog_up()`, whether the dialog shows now."""

    def __init__(self, finish_box, dialog_up):
        self.finish_box = finish_box
        self.dialog_up = dialog_up

    def over_finish(self, point):
        box = self.finish_box
        return box.left <= point[0] < box.right and box.top <= point[1] < box.bottom


def screen_way_out(session, layout, pictures):
    """The Linux game's way out on `layout`: "Закончить" where the dialog stands, the dialog seen on the screen."""
    dialog, button = layout.dialog_box, board.FINISH_BUTTON
    finish = Box(dialog.left + button.left, dialog.top + button.top, button.width, button.height)
    return WayOut(finish, lambda: board.Screen(session.screenshot(), layout, pictures).dialog() is True)


class Masher:
    """Acts on `session` over a screen laid out as `layout`; `exit_box` is where no button may be let go.

    `way_out` (a WayOut) tells where the game offers its way out; after
    `run` returns, `ended_through` names the act that took it, or is None.
    """

    def __init__(self, session, layout, seed, way_out, exit_box=None):
        self.session = session
        self.layout = layout
        self.way_out = way_out
        self.exit_box = exit_box or layout.exit_box
        self.rng = random.Random(seed)
        self.held = set()
        self.acts = 0
        self.ended_through = None

    def _point(self):
        return self.rng.randrange(self.layout.width), self.rng.randrange(self.layout.height)

    def _over_exit(self, point):
        box = self.exit_box
        return box.left <= point[0] < box.right and box.top <= point[1] < box.bottom

    def _off_exit(self):
        """Moves the pointer off the exit picture, if it is there, before a button comes up."""
        if self.session.pointer and self._over_exit(self.session.pointer):
            self.session.move(self.exit_box.left - 40, self.exit_box.top - 40)

    def _offered(self, what):
        """`what`, when the dialog is up for the act about to come, else None."""
        return what if self.way_out.dialog_up() else None

    def act(self):
        """One act; what it was, when it could have taken the way out the game showed, else None."""
        kind = self.rng.choices(list(ACTS), weights=list(ACTS.values()))[0]
        self.acts += 1
        session = self.session
        taking = None
        if kind == "move":
            session.move(*self._point())
        elif kind == "press":
            button = self.rng.randint(1, 3)
            if button not in self.held:
                session.press(button)
                self.held.add(button)
        elif kind == "release" and self.held:
            button = self.rng.choice(sorted(self.held))
            self._off_exit()
            if button == 1 and session.pointer and self.way_out.over_finish(session.pointer):
                taking = self._offered("button 1 let go on \"Закончить\"")
            session.release(button)
            self.held.discard(button)
        elif kind == "double_click":
            point = self._point()
            if not self._over_exit(point):
                button = self.rng.randint(1, 3)
                if button == 1 and self.way_out.over_finish(point):
                    taking = self._offered("a double click on \"Закончить\"")
                for _ in range(2):
                    session.click(*point, button=button, hold=0.01)
        elif kind == "wheel":
            session.click(*self._point(), button=self.rng.choice((4, 5)), hold=0.0)
        elif kind == "key":
            key = self.rng.choice(KEYS)
            if key in BUTTON_KEYS:
                taking = self._offered(f"{key} on the dialog's focused button")
            session.key(key)
        return taking

    @staticmethod
    def _ends(still_playing, seconds):
        deadline = time.monotonic() + seconds
        while still_playing():
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.05)
        return True

    def let_go(self):
        """Lets go of every button still held, off the exit picture."""
        self._off_exit()
        for button in sorted(self.held):
            self.session.release(button)
        self.held.clear()

    def run(self, seconds, still_playing):
        """Acts for `seconds`, or until `still_playing()` says the game has ended; the time left.

        A game that ends right after an act that could take its way out
        leaves that act in `ended_through`; one that ends anywhere else
        leaves None there.
        """
        self.ended_through = None
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not still_playing():
                self.let_go()
                return deadline - time.monotonic()
            taking = self.act()
            if taking and self._ends(still_playing, WAY_OUT_SECONDS):
                self.ended_through = taking
                self.let_go()
                return deadline - time.monotonic()
        self.let_go()
        return 0.0
