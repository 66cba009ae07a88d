"""Boxes on the screen, in pixels."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def grown(self, by):
        """This box with `by` more pixels on every side."""
        return Box(self.left - by, self.top - by, self.width + 2 * by, self.height + 2 * by)

    def overlaps(self, other):
        return (self.left < other.right and other.left < self.right
                and self.top < other.bottom and other.top < self.bottom)

    def __str__(self):
        return f"{self.width}x{self.height} at ({self.left},{self.top})"


def bounding_box(points):
    """The smallest box holding every (x, y) of `points`, or None when there are none."""
    points = list(points)
    if not points:
        return None
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return Box(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
