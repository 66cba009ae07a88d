"""A picture file brought to the size it is shown at, and whether it is drawn at a given place of a screenshot."""

import os
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.geometry import bounding_box
from tests.harness.processes import run_tool


class Picture:
    """A picture file brought to the size it is shown at, to find on the screen.

    ImageMagick scales it with a box filter, an area average like the
    program's own, so away from edges both agree closely. Pixels near the
    picture's outline blend with whatever lies beneath and are left out.
    """

    def __init__(self, path, width, height, env=None):
        self.path = Path(path)
        self.width = width
        self.height = height
        self.rgba = run_tool(["convert", str(self.path), "-filter", "Box", "-resize", f"{width}x{height}!",
                              "-depth", "8", "rgba:-"], env or os.environ)
        if len(self.rgba) != width * height * 4:
            raise HarnessError(f"ImageMagick gave {len(self.rgba)} bytes for {self.path} at {width}x{height}")
        # A few thousand points spread over the picture are plenty to tell
        # whether it stands where it should.
        step = max(1, int((width * height / 3000) ** 0.5))
        self.samples = [(x, y) for y in range(step // 2, height, step) for x in range(step // 2, width, step)
                        if self._opaque_around(x, y)]

    def _alpha(self, x, y):
        return self.rgba[4 * (y * self.width + x) + 3]

    def _opaque_around(self, x, y, reach=2):
        return all(0 <= nx < self.width and 0 <= ny < self.height and self._alpha(nx, ny) >= 250
                   for ny in range(y - reach, y + reach + 1) for nx in range(x - reach, x + reach + 1))

    def extent(self, least_alpha=128):
        """The smallest box holding every pixel at least half opaque: where the picture's ink lies."""
        return bounding_box((x, y) for y in range(self.height) for x in range(self.width)
                            if self._alpha(x, y) >= least_alpha)

    def opaque(self, x, y):
        """Whether the picture's pixel at (x, y) lets nothing beneath show through."""
        return self._alpha(x, y) >= 250

    def extent_of(self, colour):
        """The smallest box holding every opaque pixel that satisfies the predicate `colour`, or None."""
        return bounding_box((x, y) for y in range(self.height) for x in range(self.width)
                            if self.opaque(x, y) and colour(self.pixel(x, y)))

    def pixel(self, x, y):
        at = 4 * (y * self.width + x)
        return tuple(self.rgba[at:at + 3])


def match_share(image, picture, left, top, tolerance=32, hidden=()):
    """The share of the picture's sample points, at (left, top) on `image`, that show its colour.

    Points on `hidden` boxes (covered by something drawn later) and off the
    screen are left out.
    """
    seen = matched = 0
    for px, py in picture.samples:
        x, y = left + px, top + py
        if not (0 <= x < image.width and 0 <= y < image.height):
            continue
        if any(box.left <= x < box.right and box.top <= y < box.bottom for box in hidden):
            continue
        seen += 1
        if max(abs(a - b) for a, b in zip(image.pixel(x, y), picture.pixel(px, py))) <= tolerance:
            matched += 1
    return matched / seen if seen else 0.0


def picture_at(image, picture, left, top, least_share=0.85, hidden=(), search=4):
    """True, or why not: `picture` is drawn with its top-left corner at (left, top).

    Besides matching there, it must match better there than two to `search`
    pixels away along either axis, so a picture that stands a few pixels off
    is caught even though most of it would still look alike.
    """
    def share(dx, dy):
        return match_share(image, picture, left + dx, top + dy, hidden=hidden)
    here = share(0, 0)
    if here < least_share:
        return (f"{picture.path.name} does not show at ({left},{top}): {here:.0%} of it matches, "
                f"expected {least_share:.0%}")
    for distance in range(2, search + 1):
        for dx, dy in ((distance, 0), (-distance, 0), (0, distance), (0, -distance)):
            there = share(dx, dy)
            if there >= here:
                return (f"{picture.path.name} matches as well at ({left + dx},{top + dy}) ({there:.0%}) "
                        f"as at ({left},{top}) ({here:.0%})")
    return True
