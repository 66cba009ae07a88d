"""A screenshot: its pixels, what lies where on it, and how two of them differ."""

import colorsys

from tests.harness import png, ppm
from tests.harness.checks import HarnessError
from tests.harness.geometry import bounding_box


def hsv(rgb):
    """Hue in degrees, saturation and value in 0..1."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    return h * 360, s, v


class Image:
    """An RGB screenshot, 8 bits a channel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise HarnessError(f"{len(rgb)} bytes do not make a {width}x{height} RGB picture")
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        """Reads a binary PPM (P6) with a maximum value of 255."""
        return cls(*ppm.parse(data))

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"({x},{y}) lies outside the {self.width}x{self.height} screen")
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def points(self, box):
        """Every point of `box` that lies on the screen."""
        for y in range(max(box.top, 0), min(box.bottom, self.height)):
            for x in range(max(box.left, 0), min(box.right, self.width)):
                yield x, y

    def matching(self, box, colour):
        """The points of `box` whose pixel satisfies the predicate `colour`."""
        return [(x, y) for x, y in self.points(box) if colour(self.pixel(x, y))]

    def extent(self, box, colour):
        """The smallest box holding every point of `box` that satisfies `colour`, or None."""
        return bounding_box(self.matching(box, colour))

    def share(self, box, colour):
        """The fraction of the on-screen part of `box` that satisfies `colour`."""
        total = sum(1 for _ in self.points(box))
        return len(self.matching(box, colour)) / total if total else 0.0

    def crop(self, box):
        """The part of the picture under `box`, which must lie on it."""
        if box.left < 0 or box.top < 0 or box.right > self.width or box.bottom > self.height:
            raise HarnessError(f"{box} reaches beyond the {self.width}x{self.height} picture")
        if (box.left, box.top, box.width, box.height) == (0, 0, self.width, self.height):
            return self
        stride = self.width * 3
        rows = (self.rgb[y * stride + box.left * 3:y * stride + box.right * 3] for y in range(box.top, box.bottom))
        return Image(box.width, box.height, b"".join(rows))

    def same_as(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def difference(self, expected, apart_from=None):
        """None when both pictures are the same to the last bit, else a text saying where and how they differ.

        The pixels of the box `apart_from`, when given, are not compared.
        """
        if (self.width, self.height) != (expected.width, expected.height):
            return (f"the screen measures {self.width}x{self.height}, "
                    f"the expected picture {expected.width}x{expected.height}")
        if self.rgb == expected.rgb:
            return None
        stride = self.width * 3
        differing = []
        for y in range(self.height):
            spans = [(0, self.width)]
            if apart_from and apart_from.top <= y < apart_from.bottom:
                spans = [(0, max(apart_from.left, 0)), (min(apart_from.right, self.width), self.width)]
            for left, right in spans:
                at = y * stride
                row, wanted = self.rgb[at + 3 * left:at + 3 * right], expected.rgb[at + 3 * left:at + 3 * right]
                if row != wanted:
                    differing += [(left + x, y) for x in range(right - left)
                                  if row[3 * x:3 * x + 3] != wanted[3 * x:3 * x + 3]]
        if not differing:
            return None
        x, y = differing[0]
        return (f"{len(differing)} pixels differ, within {bounding_box(differing)}; the first at ({x},{y}) shows "
                f"{self.pixel(x, y)} instead of {expected.pixel(x, y)}")

    def save_png(self, path):
        png.write(path, self.width, self.height, self.rgb)
