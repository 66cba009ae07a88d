#!/usr/bin/env python3
"""Regenerates every file in assets/ from the sources in assets/src/.

Pictures are drawn as SVG (hand-written templates, plus the flower and the
meadow which are laid out here because their geometry is computed), rendered
by rsvg-convert, read back as raw RGBA through ImageMagick and written out by
our own PNG encoder so that every PNG is 8-bit RGBA whatever its content.
JPEGs go through cjpeg for exact control of baseline/progressive and 4:4:4.
The sound, the icon, the version block and the manifest are written directly;
the icon's drawing is also kept as an SVG file with PNGs at the Linux desktop's
usual sizes.

Run from anywhere: tools/assets/generate.sh
Everything is deterministic: running it twice gives the same bytes.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

sys.dont_write_bytecode = True

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SRC = os.path.join(ASSETS, "src")
TMP = tempfile.mkdtemp(prefix="krampliki-assets-")

import bugs  # noqa: E402
import flower  # noqa: E402
import meadow  # noqa: E402
import sound  # noqa: E402
import winres  # noqa: E402


# ---------------------------------------------------------------- rendering

def template(name, **values):
    with open(os.path.join(SRC, name), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace("@@%s@@" % key, str(value))
    if "@@" in text:
        raise SystemExit("%s: unfilled placeholder" % name)
    return text


def render(svg_text, width, height, background=None):
    """Renders SVG text to an HxWx4 uint8 array (straight, not premultiplied)."""
    svg_path = os.path.join(TMP, "in.svg")
    png_path = os.path.join(TMP, "out.png")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    cmd = ["rsvg-convert", "-w", str(width), "-h", str(height), "-o", png_path]
    if background:
        cmd += ["-b", background]
    subprocess.run(cmd + [svg_path], check=True)
    raw = subprocess.run(["convert", png_path, "-depth", "8", "rgba:-"],
                         check=True, capture_output=True).stdout
    img = np.frombuffer(raw, dtype=np.uint8).reshape(height, width, 4).copy()
    return img


def clean_alpha(img):
    # Fully transparent pixels carry no colour; zero them so the files are
    # tidy and compress well.
    img[img[:, :, 3] == 0, :3] = 0
    return img


def write_png(path, img):
    """Writes an 8-bit RGBA PNG (colour type 6) with our own encoder."""
    height, width, channels = img.shape
    assert channels == 4 and img.dtype == np.uint8

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    # Paeth-free but per-row best of "none" and "sub"/"up" keeps files small
    # enough without a full filter search.
    rows = []
    prev = np.zeros((width * 4,), dtype=np.uint8)
    for y in range(height):
        line = img[y].reshape(-1)
        sub = line.copy()
        sub[4:] = line[4:] - line[:-4]
        up = line - prev
        best = min(((0, line), (1, sub), (2, up)),
                   key=lambda c: int(np.abs(c[1].astype(np.int8).astype(np.int32)).sum()))
        rows.append(bytes([best[0]]) + best[1].tobytes())
        prev = line
    data = zlib.compress(b"".join(rows), 9)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", data)
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_jpeg(path, img, progressive):
    """Writes an opaque picture as JPEG without chroma subsampling."""
    height, width = img.shape[:2]
    ppm = os.path.join(TMP, "in.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(img[:, :, :3].tobytes())
    cmd = ["cjpeg", "-sample", "1x1", "-quality", "90", "-optimize"]
    if progressive:
        cmd.append("-progressive")
    subprocess.run(cmd + ["-outfile", path, ppm], check=True)


def alpha_bbox(img):
    ys, xs = np.nonzero(img[:, :, 3])
    return xs.min(), ys.min(), xs.max(), ys.max()


# ---------------------------------------------------------------- colours

def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """Mixes colour a towards colour b by t (0 keeps a)."""
    a, b = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(a, b)])


# ---------------------------------------------------------------- pictures

# Bug i belongs to the petal of the same number: these colours are what the
# child matches, kept beside the petals' in the one table of the bugs.
# lit, shaded, heading in degrees clockwise from up, mirrored
BUGS = [(bug["lit"], bug["shaded"], bug["heading"], bug["mirrored"]) for bug in bugs.BUGS]


def bug_svg(lit, shaded, heading, mirrored, size=285, scale=0.9):
    # Scaled a little about the middle so that the legs and antennae stay
    # inside the square whichever way the bug is turned.
    transform = ("rotate(%g 142.5 142.5) translate(142.5 142.5) scale(%g) translate(-142.5 -138)"
                 % (heading, scale))
    if mirrored:
        transform += " translate(285 0) scale(-1 1)"
    return template("bug.svg", SIZE=size, TRANSFORM=transform,
                    LIGHT=mix(lit, "#ffffff", 0.45), LIT=lit, SHADED=shaded,
                    RIM=mix(shaded, "#000000", 0.45))


def make_bugs():
    for i, (lit, shaded, heading, mirrored) in enumerate(BUGS, start=1):
        img = clean_alpha(render(bug_svg(lit, shaded, heading, mirrored), 285, 285))
        write_png(os.path.join(ASSETS, "bug%d.png" % i), img)


# The Linux desktop's icons: the sizes menus, docks and software centres ask
# for most, beside the drawing itself as the scalable one.
DESKTOP_ICONS = os.path.join(ASSETS, "icons")
DESKTOP_ICON_SIZES = (48, 64, 128, 256)


def icon_svg():
    # The red bug's drawing turned so its head points left, as a file of its
    # own: the template's comment about placeholders is left out.
    lit, shaded, _, _ = BUGS[1]
    svg = bug_svg(lit, shaded, 270, False, 128, scale=1.0)
    return re.sub(r"<!--.*?-->\s*", "", svg, count=1, flags=re.S)


def make_icon():
    svg = icon_svg()
    img = clean_alpha(render(svg, 128, 128))
    write_png(os.path.join(ASSETS, "mainicon.png"), img)
    with open(os.path.join(ASSETS, "mainicon.ico"), "wb") as f:
        f.write(winres.ico_file(img))
    os.makedirs(DESKTOP_ICONS, exist_ok=True)
    with open(os.path.join(DESKTOP_ICONS, "krampliki.svg"), "w", encoding="utf-8") as f:
        f.write(svg)
    for size in DESKTOP_ICON_SIZES:
        write_png(os.path.join(DESKTOP_ICONS, "krampliki-%d.png" % size), clean_alpha(render(svg, size, size)))


# The marker's glyph box inside its 285 x 285 square: the board layout centres
# the marker on the slot, so the question mark must sit exactly here.
MARKER_BOX = (67, 30, 205, 247)


def make_marker():
    svg = template("marker.svg", TRANSFORM="")
    # Draw once to find where the glyph lands, then map its bounding box onto
    # the wanted one and draw again.
    probe = render(svg, 285, 285)
    x0, y0, x1, y1 = alpha_bbox(probe)
    tx0, ty0, tx1, ty1 = MARKER_BOX
    sx = (tx1 - tx0 + 1) / (x1 - x0 + 1)
    sy = (ty1 - ty0 + 1) / (y1 - y0 + 1)
    transform = "translate(%.4f %.4f) scale(%.5f %.5f) translate(%.4f %.4f)" % (
        tx0, ty0, sx, sy, -x0, -y0)
    img = render(template("marker.svg", TRANSFORM=transform), 285, 285)
    # Plain white wherever anything shows; the edges are smoothed by alpha only.
    img[:, :, :3] = 255
    clean_alpha(img)
    write_png(os.path.join(ASSETS, "marker.png"), img)


def make_flower():
    img = clean_alpha(render(flower.svg(mix), 1503, 1504))
    write_png(os.path.join(ASSETS, "flower.png"), img)


def make_background():
    img = render(meadow.svg(mix), 3000, 2000, background="#ffffff")
    write_jpeg(os.path.join(ASSETS, "background.jpg"), img, progressive=False)


def make_simple(name, out, width, height):
    img = clean_alpha(render(template(name), width, height))
    write_png(os.path.join(ASSETS, out), img)


def make_well_done():
    img = render(template("well_done.svg"), 500, 249, background="#ffffff")
    write_jpeg(os.path.join(ASSETS, "well_done.jpg"), img, progressive=True)


def main():
    only = set(sys.argv[1:])

    def want(name):
        return not only or name in only

    steps = [
        ("bugs", make_bugs),
        ("icon", make_icon),
        ("marker", make_marker),
        ("flower", make_flower),
        ("background", make_background),
        ("exit", lambda: make_simple("exit_button.svg", "exit_button.png", 201, 100)),
        ("card", lambda: make_simple("card.svg", "card.png", 307, 329)),
        ("emblem", lambda: make_simple("emblem.svg", "emblem.png", 400, 280)),
        ("welldone", make_well_done),
        ("sound", lambda: sound.write(os.path.join(ASSETS, "guk.wav"))),
        ("winres", lambda: winres.write_texts(ASSETS)),
    ]
    # A name with no step would make nothing and say nothing: a new picture
    # whose step is not listed yet would seem made.
    unknown = sorted(only - {name for name, _ in steps})
    if unknown:
        sys.exit("no step named %s; the steps: %s" % (", ".join(unknown), ", ".join(name for name, _ in steps)))
    for name, step in steps:
        if want(name):
            print("generating", name, flush=True)
            step()


if __name__ == "__main__":
    main()
