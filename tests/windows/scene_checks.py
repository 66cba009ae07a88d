"""The Windows program's screen at 1366 x 768 under Wine, at the densities Windows laptops use.

The scene is the Linux program's, pixel for pixel but for the JPEG decoder,
and the main window is never scaled for the density, so its places and
pictures come from the end-to-end board (tests/e2e/board.py) at every
density. The end-of-round dialog, designed at 120 pixels per inch, is
scaled: its worked numbers at 96, 120 and 144 are written out here, and the
dialog is found from its white band and its picture rather than assumed
where it should be.
"""

from dataclasses import dataclass

from tests.e2e import board
from tests.harness.geometry import Box
from tests.harness.picture import picture_at

LAYOUT = board.LAYOUTS[(1366, 768)]
# The dialog's picture as stored; it is drawn across the dialog's whole width.
WELL_DONE_SIZE = (500, 249)

# White between the buttons and the dialog's bottom edge, at any density.
BUTTON_MARGIN = 8


@dataclass(frozen=True)
class Dialog:
    """The dialog at one density: its size, and "Закончить" in the dialog's own coordinates."""

    dpi: int
    width: int
    height: int
    finish_button: Box

    def place(self):
        """Centred on the main window, which covers the screen."""
        return (LAYOUT.width - self.width) // 2, (LAYOUT.height - self.height) // 2

    def shown(self, screen):
        """True when the screen shows this dialog, at its size and centred; else why not.

        The white band below the picture gives the dialog's left, right and
        bottom edges; its picture, drawn at the top-left corner across the
        whole width, must stand exactly at the top.
        """
        edges = white_band_edges(screen.image, self.height)
        if isinstance(edges, str):
            return edges
        left, top = self.place()
        if edges != (left, left + self.width - 1, top + self.height - 1):
            return (f"the dialog's white band spans columns {edges[0]} to {edges[1]} down to row {edges[2]}, "
                    f"expected a {self.width}x{self.height} dialog at {self.place()} ({self.dpi} pixels per inch)")
        picture_width, picture_height = WELL_DONE_SIZE
        picture = screen.pictures.well_done(self.width, picture_height * self.width // picture_width)
        verdict = picture_at(screen.image, picture, left, top)
        return True if verdict is True else f"the dialog's picture at {self.dpi} pixels per inch: {verdict}"

    def finish_button_centre(self):
        left, top = self.place()
        button = self.finish_button
        return left + button.left + button.width // 2, top + button.top + button.height // 2


# 622 x 403 and "Закончить" at (10, 330, 200, 61), anchored left and
# bottom, times density / 120 (halves to even).
DIALOGS = {
    96: Dialog(96, 498, 322, Box(8, 263, 160, 49)),
    120: Dialog(120, 622, 403, Box(10, 330, 200, 61)),
    144: Dialog(144, 746, 484, Box(12, 397, 240, 73)),
}


def scene(screen):
    return board.all_of(screen.bugs_home(), screen.markers_shown(), screen.exit_picture())


def is_white(rgb):
    return min(rgb) >= 245


def _white_run(image, x, y, dx, dy):
    """The last white point reached from (x, y) stepping by (dx, dy)."""
    while 0 <= x + dx < image.width and 0 <= y + dy < image.height and is_white(image.pixel(x + dx, y + dy)):
        x, y = x + dx, y + dy
    return x, y


def white_band_edges(image, height):
    """(left, right, bottom) of the white band under a dialog `height` rows high, or a text saying why not.

    The band's bottom edge is the dialog's; in the margin under the buttons
    the band runs from the dialog's left edge to its right one.
    """
    x = image.width // 2
    seed = image.height // 2 + height // 2 - 10
    if not is_white(image.pixel(x, seed)):
        return f"no white dialog band at ({x},{seed}): {image.pixel(x, seed)}"
    _, bottom = _white_run(image, x, seed, 0, 1)
    y = bottom - BUTTON_MARGIN // 2
    left, _ = _white_run(image, x, y, -1, 0)
    right, _ = _white_run(image, x, y, 1, 0)
    return left, right, bottom
