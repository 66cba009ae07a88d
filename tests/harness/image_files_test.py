"""The screenshots' files: the PPM the tools give read to the last sample, the PNG kept of it read back whole.

A misread header shifts every pixel of every comparison; a PNG written wrong
leaves a failure with nothing to look at.
"""

import struct
import tempfile
import unittest
import zlib
from pathlib import Path

from tests.harness.checks import HarnessError
from tests.harness.image import Image

# 2 x 2: red, green / blue, white.
SAMPLES = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])


def read_png(path):
    """(width, height, bit depth, colour type, RGB samples) of an unfiltered 8-bit RGB PNG, its CRCs checked."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("no PNG signature")
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise AssertionError(f"the {kind!r} chunk's CRC is wrong")
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 3 * width
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    if any(row[0] != 0 for row in rows):
        raise AssertionError("a row is filtered")
    return width, height, depth, colour, b"".join(row[1:] for row in rows)


class PpmTest(unittest.TestCase):
    def test_headers_as_the_tools_write_them(self):
        cases = [
            ("one space between the fields", b"P6 2 2 255 "),
            ("a line a field", b"P6\n2\n2\n255\n"),
            ("a comment after the magic, as ImageMagick's", b"P6\n# made by import\n2 2\n255\n"),
        ]
        for name, header in cases:
            with self.subTest(name):
                image = Image.from_ppm(header + SAMPLES)
                self.assertEqual((image.width, image.height), (2, 2))
                self.assertEqual([image.pixel(x, y) for y in (0, 1) for x in (0, 1)],
                                 [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)])

    def test_what_is_not_an_8_bit_binary_ppm_is_refused(self):
        cases = [
            ("ASCII samples", b"P3 2 2 255 "),
            ("16-bit samples", b"P6 2 2 65535 "),
        ]
        for name, header in cases:
            with self.subTest(name), self.assertRaises(HarnessError):
                Image.from_ppm(header + SAMPLES)

    def test_samples_short_of_the_size_are_refused(self):
        with self.assertRaises(HarnessError):
            Image.from_ppm(b"P6 2 2 255 " + SAMPLES[:-1])


class PngTest(unittest.TestCase):
    def test_a_saved_picture_reads_back_whole(self):
        cases = [
            ("2 x 2", Image(2, 2, SAMPLES)),
            ("one row", Image(4, 1, SAMPLES)),
            ("one column", Image(1, 4, SAMPLES)),
        ]
        for name, image in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = Path(folder) / "shot.png"
                image.save_png(path)
                self.assertEqual(read_png(path), (image.width, image.height, 8, 2, image.rgb))


if __name__ == "__main__":
    unittest.main()
