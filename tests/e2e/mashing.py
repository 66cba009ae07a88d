"""A three-year-old at the mouse and keyboard, from a fixed seed.

Random pointer moves, presses and releases of buttons 1 to 3, double
clicks, the wheel, and keys (letters, Escape, Return, space, Tab, F1 to
F12, Alt+Tab). Never Alt+F4, and no button is let go over the exit
picture: either would end the game on purpose. The dialog's keys may end it
through "Закончить", which is the game working as it should.
"""

import random
import time

KEYS = (*"abcdefghijklmnopqrstuvwxyz", "Escape", "Return", "space", "Tab", *(f"F{n}" for n in range(1, 13)),
        "alt+Tab")
# How often each kind of act comes, out of the sum.
ACTS = {"move": 40, "press": 14, "release": 14, "double_click": 6, "wheel": 8, "key": 18}


class Masher:
    """Acts on `session` over a screen laid out as `layout`; `exit_box` is where no button may be let go."""

    def __init__(self, session, layout, seed, exit_box=None):
        self.session = session
        self.layout = layout
        self.exit_box = exit_box or layout.exit_box
        self.rng = random.Random(seed)
        self.held = set()
        self.acts = 0

    def _point(self):
        return self.rng.randrange(self.layout.width), self.rng.randrange(self.layout.height)

    def _over_exit(self, point):
        box = self.exit_box
        return box.left <= point[0] < box.right and box.top <= point[1] < box.bottom

    def _off_exit(self):
        """Moves the pointer off the exit picture, if it is there, before a button comes up."""
        if self.session.pointer and self._over_exit(self.session.pointer):
            self.session.move(self.exit_box.left - 40, self.exit_box.top - 40)

    def act(self):
        kind = self.rng.choices(list(ACTS), weights=list(ACTS.values()))[0]
        self.acts += 1
        session = self.session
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
            session.release(button)
            self.held.discard(button)
        elif kind == "double_click":
            point = self._point()
            if not self._over_exit(point):
                for _ in range(2):
                    session.click(*point, button=self.rng.randint(1, 3), hold=0.01)
        elif kind == "wheel":
            session.click(*self._point(), button=self.rng.choice((4, 5)), hold=0.0)
        elif kind == "key":
            session.key(self.rng.choice(KEYS))

    def let_go(self):
        """Lets go of every button still held, off the exit picture."""
        self._off_exit()
        for button in sorted(self.held):
            self.session.release(button)
        self.held.clear()

    def run(self, seconds, still_playing):
        """Acts for `seconds`, or until `still_playing()` says the game has ended; the time left."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not still_playing():
                self.let_go()
                return deadline - time.monotonic()
            self.act()
        self.let_go()
        return 0.0
