"""What the game shows at 1366 x 768 and how to find it in a screenshot.

The places follow from the main window's layout at that screen size; the
colours from the art. Each check returns True, or a text saying what it saw
instead, as the harness's wait_until expects.
"""

from harness import Box

SCREEN = (1366, 768)

BUG_SIZE = (150, 152)
BUG_LEFT = 1204
BUG_TOPS = {1: 0, 2: 152, 3: 302, 4: 456, 5: 608}
# Marker (slot) places, each 150 x 150; bug i belongs to slot i.
SLOTS = {1: (659, 494), 2: (793, 307), 3: (650, 129), 4: (405, 190), 5: (402, 427)}
MARKER_SIZE = 150
# The exit picture covers the lower part of bug 5's home from row 659 on.
EXIT_PICTURE = Box(1153, 659, 201, 100)
EXIT_ORANGE = (0xFF, 0xA3, 0x17)

# Wing cases, lit and shaded, of each bug.
BUG_COLOURS = {
    1: ((0xEE, 0xC7, 0x00), (0xF5, 0xA8, 0x00)),
    2: ((0xEF, 0x0A, 0x05), (0xE5, 0x04, 0x02)),
    3: ((0x51, 0xC7, 0xEF), (0x2E, 0xAA, 0xE6)),
    4: ((0x7F, 0xB9, 0x03), (0x58, 0x99, 0x01)),
    5: ((0xB9, 0x56, 0xCD), (0x99, 0x32, 0xB5)),
}
COLOUR_TOLERANCE = 40
# Share of a bug's middle that shows its wing colours: about a third when the
# bug is there; nothing like it when it is not.
LEAST_BUG_SHARE = 0.15
MOST_ABSENT_SHARE = 0.03

# The white question mark: 139 x 218 pixels from (67, 30) in the 285-pixel
# marker picture, so from (35, 16) to (108, 130) in its 150-pixel box.
GLYPH_EXTENT = (35, 16, 108, 130)
GLYPH_TOLERANCE = 3

# The end-of-round dialog at 96 pixels per inch: 0.8 of 622 x 403, centred
# on the main window; "Закончить" is 0.8 of (10, 330, 200, 61), anchored to
# the left and bottom.
DIALOG_SIZE = (498, 322)
FINISH_BUTTON_CENTRE = (88, 287)
# White between the buttons and the dialog's bottom edge, at any density.
BUTTON_MARGIN = 8


def is_white(rgb):
    return min(rgb) >= 245


def _near(rgb, reference, tolerance):
    return max(abs(a - b) for a, b in zip(rgb, reference)) <= tolerance


def wing_share(image, box, bug):
    colours = BUG_COLOURS[bug]
    return image.share(box, lambda rgb: any(_near(rgb, c, COLOUR_TOLERANCE) for c in colours))


def middle_of_bug(left, top):
    """The middle 81 x 81 of a bug placed at (left, top)."""
    return Box(left + BUG_SIZE[0] // 2 - 40, top + BUG_SIZE[1] // 2 - 40, 81, 81)


def home_box(bug):
    box = middle_of_bug(BUG_LEFT, BUG_TOPS[bug])
    if box.bottom <= EXIT_PICTURE.top:
        return box
    # Bug 5's middle lies under the exit picture: its visible top part instead.
    top = BUG_TOPS[bug]
    return Box(box.left, top, box.width, EXIT_PICTURE.top - top)


def grab_point(bug):
    """Where to press to pick up a bug at home: its middle, or for bug 5 the part above the exit picture."""
    box = home_box(bug)
    return box.left + box.width // 2, box.top + box.height // 2


def drop_point(slot):
    """The pointer place that puts a carried bug's top-left corner exactly on the slot's."""
    left, top = SLOTS[slot]
    return left + BUG_SIZE[0] // 2, top + BUG_SIZE[1] // 2


def bug_shown(image, box, bug, where):
    shares = {other: wing_share(image, box, other) for other in BUG_COLOURS}
    best = max(shares, key=shares.get)
    if shares[bug] < LEAST_BUG_SHARE or best != bug:
        seen = ", ".join(f"bug {b}: {s:.0%}" for b, s in shares.items())
        return f"bug {bug} is not {where} ({box}); wing colours there: {seen}"
    return True


def bug_absent(image, box, bug, where):
    share = wing_share(image, box, bug)
    if share > MOST_ABSENT_SHARE:
        return f"bug {bug} still shows {where} ({box}): {share:.0%} of its colours"
    return True


def all_of(*verdicts):
    for verdict in verdicts:
        if verdict is not True:
            return verdict
    return True


def bugs_at_home(image):
    return all_of(*(bug_shown(image, home_box(b), b, "at home") for b in BUG_TOPS))


def question_marks(image):
    for slot, (left, top) in SLOTS.items():
        box = Box(left, top, MARKER_SIZE, MARKER_SIZE)
        ink = image.extent(box, is_white)
        if ink is None:
            return f"no white question mark on marker {slot} at ({left},{top})"
        found = (ink.left - left, ink.top - top, ink.right - 1 - left, ink.bottom - 1 - top)
        if any(abs(a - b) > GLYPH_TOLERANCE for a, b in zip(found, GLYPH_EXTENT)):
            return f"the white of marker {slot} spans {found} in its box, expected about {GLYPH_EXTENT}"
    return True


def exit_picture(image):
    x, y = EXIT_PICTURE.left + 100, EXIT_PICTURE.top + 50
    rgb = image.pixel(x, y)
    if not _near(rgb, EXIT_ORANGE, 30):
        return f"the exit picture's orange is not at ({x},{y}): {rgb}"
    return True


def scene(image):
    if (image.width, image.height) != SCREEN:
        return f"the screen is {image.width} x {image.height}"
    return all_of(bugs_at_home(image), question_marks(image), exit_picture(image))


def bug_on_slot(bug):
    def verdict(image):
        left, top = SLOTS[bug]
        return all_of(bug_shown(image, middle_of_bug(left, top), bug, f"on slot {bug}"),
                      bug_absent(image, home_box(bug), bug, "at home"))
    return verdict


def bug_at_home(bug, slot):
    def verdict(image):
        left, top = SLOTS[slot]
        return all_of(bug_shown(image, home_box(bug), bug, "back at home"),
                      bug_absent(image, middle_of_bug(left, top), bug, f"on slot {slot}"))
    return verdict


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


def dialog_shown(image):
    frame = dialog_frame(image)
    if not isinstance(frame, Box):
        return frame
    width, height = DIALOG_SIZE
    place = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
    if (frame.width, frame.height) != DIALOG_SIZE or (frame.left, frame.top) != place:
        return f"the dialog's white frame is {frame}, expected {width}x{height} at {place}"
    return True
