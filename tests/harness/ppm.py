"""Reading the binary PPM that ImageMagick's import and grim write of a screen."""

from tests.harness.checks import HarnessError


def parse(data):
    """(width, height, RGB samples) of a binary PPM (P6) with a maximum value of 255."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        raise HarnessError(f"expected an 8-bit binary PPM, got {magic!r} with maximum {maxval}")
    at += 1  # the single white-space byte before the samples
    return width, height, bytes(data[at:at + width * height * 3])
