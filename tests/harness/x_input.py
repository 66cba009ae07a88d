"""The pointer and keyboard of an X server, worked through xdotool."""

from tests.harness.processes import run_tool


class XTestInput:
    """The pointer and keyboard of an X server, worked through xdotool (the XTEST extension)."""

    # What a client that grabs the pointer does to the others can be seen here.
    grabs_visible = True

    def __init__(self, session):
        self._session = session

    def _xdotool(self, *args):
        run_tool(["xdotool", *map(str, args)], self._session.env())

    def move(self, x, y):
        # xdotool's --sync waits for the pointer to move; the session never
        # asks for a move to where the pointer already is.
        self._xdotool("mousemove", "--sync", x, y)

    def press(self, button):
        self._xdotool("mousedown", button)

    def release(self, button):
        self._xdotool("mouseup", button)

    def key(self, *names):
        self._xdotool("key", "--clearmodifiers", *names)

    def close(self):
        pass
