"""Writing the PNG files kept of what a case saw."""

import zlib
from pathlib import Path


def write(path, width, height, rgb):
    """Writes 8-bit RGB samples, rows top to bottom, as a PNG, every row unfiltered (quick to write, any viewer
    reads it)."""
    stride = width * 3
    raw = b"".join(b"\x00" + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + zlib.crc32(kind + body).to_bytes(4, "big"))

    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                           + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))
