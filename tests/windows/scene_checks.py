"""The Windows program's screen at 1366 x 768 under Wine.

The scene is the Linux program's, pixel for pixel but for the JPEG decoder,
so its places and pictures come from the end-to-end board (tests/e2e/board.py).
What differs is the density: Wine reports 96 pixels per inch, so the
end-of-round dialog, designed at 120, is drawn at 0.8 of its size. Its
worked numbers are written out here, and the dialog is found from its white
frame rather than assumed where it should be.
"""

import board
from harness import Box

LAYOUT = board.LAYOUTS[(1366, 768)]

# 0.8 of 622 x 403, centred on the main window.
DIALOG_SIZE = (498, 322)
# "Закончить": 0.8 of (10, 330, 200, 61) anchored left and bottom, so
# (8, 263, 160, 49) in the dialog.
FINISH_BUTTON_CENTRE = (88, 287)
# White between the buttons and the dialog's bottom edge, at any density.
BUTTON_MARGIN = 8


def scene(screen):
    return board.all_of(screen.bugs_home(), screen.markers_shown(), screen.exit_picture())


def is_white(rgb):
    return min(rgb) >= 245


def _white_run(image, x, y, dx, dy):
    """The last white point reached from (x, y) stepping by (dx, dy)."""
    while 0 <= x + dx < image.width and 0 <= y + dy < image.height and is_white(image.pixel(x + dx, y + dy)):
        x, y = x + dx, y + dy
    return x, y


def _runs_upwards(image, x, y, least=3):
    """[white, lowest y, highest y] runs of column x from y up to the top of the screen.

    A run shorter than `least` pixels counts as part of the run below it:
    JPEG noise leaves single off-white pixels in white areas and the other
    way round.
    """
    raw = []
    for row in range(y, -1, -1):
        white = is_white(image.pixel(x, row))
        if raw and raw[-1][0] == white:
            raw[-1][2] = row
        else:
            raw.append([white, row, row])
    runs = []
    for white, low, high in raw:
        if runs and (low - high + 1 < least or runs[-1][0] == white):
            runs[-1][2] = high
        else:
            runs.append([white, low, high])
    return runs


def _top_of_white_corner(image, x, band_y):
    """Above the white band: the picture's edge, then its white corner; the corner's top row, or None."""
    runs = _runs_upwards(image, x, band_y)
    if len(runs) < 3 or [r[0] for r in runs[:3]] != [True, False, True]:
        return None
    return runs[2][2]


def dialog_frame(image):
    """The dialog's client rectangle, found from its white: a Box, or a text saying why not.

    Its picture fills the width and leaves a white band below it, which gives
    the bottom edge and, in the margin under the buttons, the left and right
    edges; the picture's own white corners give the top edge, at the top of
    the frame's left and right columns.
    """
    x = image.width // 2
    seed = image.height // 2 + DIALOG_SIZE[1] // 2 - 10
    if not is_white(image.pixel(x, seed)):
        return f"no white dialog band at ({x},{seed}): {image.pixel(x, seed)}"
    _, bottom = _white_run(image, x, seed, 0, 1)
    y = bottom - BUTTON_MARGIN // 2
    left, _ = _white_run(image, x, y, -1, 0)
    right, _ = _white_run(image, x, y, 1, 0)
    top_left = _top_of_white_corner(image, left, y)
    top_right = _top_of_white_corner(image, right, y)
    if top_left is None or top_left != top_right:
        return f"the dialog's white frame has no square top: its columns {left} and {right} end at " \
               f"{top_left} and {top_right}"
    return Box(left, top_left, right - left + 1, bottom - top_left + 1)


def dialog_place():
    width, height = DIALOG_SIZE
    return (LAYOUT.width - width) // 2, (LAYOUT.height - height) // 2


def dialog_shown(screen):
    frame = dialog_frame(screen.image)
    if not isinstance(frame, Box):
        return frame
    if (frame.width, frame.height) != DIALOG_SIZE or (frame.left, frame.top) != dialog_place():
        return f"the dialog's white frame is {frame}, expected {DIALOG_SIZE[0]}x{DIALOG_SIZE[1]} at {dialog_place()}"
    return True


def finish_button():
    left, top = dialog_place()
    return left + FINISH_BUTTON_CENTRE[0], top + FINISH_BUTTON_CENTRE[1]
