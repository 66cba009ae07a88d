"""The meadow behind everything: sky, sun, clouds, hills, path and flowers.

The middle of the picture is kept quiet on purpose: the flower with the slots
covers it, and the bugs stand along the right edge, so the busy details live
at the corners and along the bottom.
"""

import math
import random

WIDTH, HEIGHT = 3000, 2000
SEED = 20240611

# The four big foreground flowers: two lower left, two lower right.
BIG_FLOWERS = [(230, 1640, 150, 40), (560, 1800, 120, -30), (2470, 1790, 125, 30), (2790, 1620, 150, -40)]
# Room the little flowers leave around each big one, its stem included.
BIG_FLOWER_ROOM = [(x, y + dy, size * 1.5) for x, y, size, _ in BIG_FLOWERS for dy in (0, size * 1.6)]


def flower_small(x, y, size, rng):
    """A little orange-yellow meadow flower seen from the side-front."""
    petals = []
    turn = rng.uniform(0, 72)
    for k in range(5):
        a = math.radians(turn + 72 * k)
        px, py = x + math.cos(a) * size * 0.55, y + math.sin(a) * size * 0.42
        petals.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.1f %.1f %.1f)"/>'
                      % (px, py, size * 0.48, size * 0.30, math.degrees(a), px, py))
    stem = ('<path d="M%.1f,%.1f q%.1f,%.1f %.1f,%.1f" fill="none" stroke="#3f8f2a" stroke-width="%.1f" '
            'stroke-linecap="round"/>' % (x, y, size * 0.2, size * 0.9, 0, size * 1.9, max(2.0, size * 0.12)))
    return (stem + '<g fill="#FFB52E" stroke="#E8871A" stroke-width="%.1f">%s</g>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#F0700F"/>'
            % (max(1.0, size * 0.06), "".join(petals), x, y, size * 0.26))


def leaf(bx, by, length, angle):
    """A pointed leaf growing from (bx, by) at angle degrees (0 is right)."""
    l = length
    return ('<g transform="translate(%.1f %.1f) rotate(%.1f)">'
            '<path d="M0,0 C%.1f,%.1f %.1f,%.1f %.1f,0 C%.1f,%.1f %.1f,%.1f 0,0 Z" fill="url(#leaf)" '
            'stroke="#2f7a1c" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M6,0 C%.1f,%.1f %.1f,%.1f %.1f,0" fill="none" stroke="#9ad86a" stroke-width="3" '
            'stroke-linecap="round" opacity="0.8"/></g>'
            % (bx, by, angle, l * 0.25, -l * 0.32, l * 0.7, -l * 0.3, l, l * 0.7, l * 0.26, l * 0.25, l * 0.3,
               l * 0.35, -l * 0.04, l * 0.7, -l * 0.03, l * 0.9))


def flower_large(x, y, size, lean):
    """A big pale-yellow flower of the foreground on its stem with two leaves."""
    parts = []
    # the stem: a quadratic curve from below the picture up to the head
    x0, y0 = x + lean, HEIGHT + 20
    qx, qy = x + lean * 1.2, (y + y0) / 2

    def stem_at(t):
        return ((1 - t) ** 2 * x0 + 2 * (1 - t) * t * qx + t * t * x,
                (1 - t) ** 2 * y0 + 2 * (1 - t) * t * qy + t * t * y)

    for colour, width in (("#2f7a1c", 0.15), ("#5DB236", 0.10)):
        parts.append('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" fill="none" stroke="%s" '
                     'stroke-width="%.1f" stroke-linecap="round"/>' % (x0, y0, qx, qy, x, y, colour, size * width))
    for t, angle in ((0.18, -165), (0.34, -18)):
        bx, by = stem_at(t)
        parts.append(leaf(bx, by, size * 1.25, angle))
    parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2d6b1a" opacity="0.25" filter="url(#soft)"/>'
                 % (x + 8, y + 14, size * 1.05))
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        px, py = x + math.cos(a) * size * 0.62, y + math.sin(a) * size * 0.62
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.1f %.1f %.1f)" '
                     'fill="url(#pale)" stroke="#E6C95A" stroke-width="5"/>'
                     % (px, py, size * 0.52, size * 0.27, math.degrees(a), px, py))
    parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#heart)" stroke="#D9861A" stroke-width="5"/>'
                 % (x, y, size * 0.34))
    parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" opacity="0.35"/>'
                 % (x - size * 0.1, y - size * 0.12, size * 0.1))
    return "".join(parts)


def butterfly(x, y, size, colour, edge, tilt):
    wings = ('<g transform="translate(%.1f %.1f) rotate(%.1f) scale(%.3f)">'
             '<g fill="%s" stroke="%s" stroke-width="4">'
             '<path d="M0,-4 C-30,-46 -74,-40 -66,-6 C-62,10 -30,8 0,0 Z"/>'
             '<path d="M0,-4 C30,-46 74,-40 66,-6 C62,10 30,8 0,0 Z"/>'
             '<path d="M0,2 C-24,6 -52,26 -40,44 C-30,56 -10,36 0,8 Z"/>'
             '<path d="M0,2 C24,6 52,26 40,44 C30,56 10,36 0,8 Z"/></g>'
             '<g fill="#ffffff" opacity="0.55"><circle cx="-42" cy="-18" r="8"/><circle cx="42" cy="-18" r="8"/></g>'
             '<ellipse cx="0" cy="6" rx="5" ry="22" fill="#4a3b52"/>'
             '<path d="M-2,-14 C-8,-30 -14,-36 -20,-40 M2,-14 C8,-30 14,-36 20,-40" fill="none" '
             'stroke="#4a3b52" stroke-width="3" stroke-linecap="round"/></g>'
             % (x, y, tilt, size / 70.0, colour, edge))
    return wings


def cloud(x, y, scale):
    """A puffy cloud: white puffs over the same puffs in a soft blue-grey,
    shifted down, which gives it a shaded belly."""
    puffs = [(-150, 20, 70), (-80, -20, 95), (10, -50, 115), (110, -20, 95), (175, 25, 65), (0, 30, 90)]

    def shape(shift):
        circles = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f"/>'
                          % (x + dx * scale, y + (dy + shift) * scale, r * scale) for dx, dy, r in puffs)
        base = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f"/>'
                % (x - 170 * scale, y + (shift + 10) * scale, 340 * scale, 80 * scale, 40 * scale))
        return circles + base

    return ('<g fill="#cfe3f3">%s</g><g fill="#ffffff">%s</g>'
            '<g fill="#ffffff" opacity="0.9" filter="url(#soft)">%s</g>'
            % (shape(16), shape(0), '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"/>'
               % (x - 10 * scale, y - 40 * scale, 90 * scale, 40 * scale)))


def sun(x, y):
    rays = []
    for k in range(16):
        a = math.radians(k * 22.5 + 11.25)
        r0, r1 = 165, 250 if k % 2 == 0 else 215
        rays.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f"/>'
                    % (x + r0 * math.cos(a), y + r0 * math.sin(a), x + r1 * math.cos(a), y + r1 * math.sin(a)))
    return ('<circle cx="%g" cy="%g" r="230" fill="url(#glow)"/>'
            '<g stroke="#FFD23A" stroke-width="11" stroke-linecap="round">%s</g>'
            '<circle cx="%g" cy="%g" r="128" fill="url(#sun)" stroke="#F7B924" stroke-width="6"/>'
            % (x, y, "".join(rays), x, y))


def hill(d, gradient):
    return '<path d="%s" fill="url(#%s)"/>' % (d, gradient)


def svg(mix):
    rng = random.Random(SEED)
    defs = """
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#6FBFF0"/><stop offset="0.55" stop-color="#A9DCF8"/>
  <stop offset="1" stop-color="#DDF3FF"/></linearGradient>
<radialGradient id="glow"><stop offset="0.5" stop-color="#FFF6B0" stop-opacity="0.75"/>
  <stop offset="1" stop-color="#FFF6B0" stop-opacity="0"/></radialGradient>
<radialGradient id="sun" cx="0.4" cy="0.38" r="0.7"><stop offset="0" stop-color="#FFF7A8"/>
  <stop offset="0.6" stop-color="#FFE03C"/><stop offset="1" stop-color="#FFC928"/></radialGradient>
<linearGradient id="cloud" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>
  <stop offset="1" stop-color="#f1f7fc"/></linearGradient>
<linearGradient id="far" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C8EB8E"/>
  <stop offset="1" stop-color="#A6D86C"/></linearGradient>
<linearGradient id="mid" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9DD660"/>
  <stop offset="1" stop-color="#7DC045"/></linearGradient>
<linearGradient id="near" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#78BE40"/>
  <stop offset="1" stop-color="#5CA532"/></linearGradient>
<linearGradient id="front" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5EAB34"/>
  <stop offset="1" stop-color="#3F8A25"/></linearGradient>
<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F6E2A8"/>
  <stop offset="1" stop-color="#EBC77E"/></linearGradient>
<radialGradient id="stone" cx="0.38" cy="0.32" r="0.75"><stop offset="0" stop-color="#D5D8DC"/>
  <stop offset="0.6" stop-color="#A9AEB5"/><stop offset="1" stop-color="#858B93"/></radialGradient>
<linearGradient id="leaf" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7CC94A"/>
  <stop offset="1" stop-color="#3F8F27"/></linearGradient>
<radialGradient id="pale" cx="0.5" cy="0.5" r="0.6"><stop offset="0" stop-color="#FFFBD6"/>
  <stop offset="1" stop-color="#FFF0A0"/></radialGradient>
<radialGradient id="heart" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFC75A"/>
  <stop offset="1" stop-color="#F59A1E"/></radialGradient>
<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="6"/></filter>
"""
    body = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (WIDTH, HEIGHT)]
    body.append(sun(1500, 250))
    body.append(cloud(470, 330, 1.25))
    body.append(cloud(2520, 300, 1.1))
    body.append(cloud(2060, 150, 0.45))
    # hills, from the far ones to the near ones
    body.append(hill("M0,900 C300,760 620,760 900,840 C1200,930 1450,780 1800,790 C2150,800 2400,700 2700,760 "
                     "C2850,790 2950,820 3000,830 L3000,2000 L0,2000 Z", "far"))
    body.append(hill("M0,1080 C350,930 700,960 1050,1040 C1350,1110 1700,960 2050,990 C2400,1020 2700,930 3000,990 "
                     "L3000,2000 L0,2000 Z", "mid"))
    body.append(hill("M0,1330 C400,1180 800,1210 1150,1300 C1500,1390 1900,1220 2300,1260 C2650,1300 2850,1240 3000,1270 "
                     "L3000,2000 L0,2000 Z", "near"))
    body.append(hill("M0,1640 C420,1520 900,1560 1300,1640 C1700,1720 2200,1560 2600,1590 C2800,1605 2920,1620 3000,1640 "
                     "L3000,2000 L0,2000 Z", "front"))
    # the sandy path, wide at the bottom centre, narrowing to the horizon
    body.append('<path d="M1290,2000 C1360,1800 1580,1700 1600,1560 C1620,1420 1380,1330 1400,1200 '
                'C1420,1080 1610,1010 1640,930 C1655,890 1630,860 1610,845 '
                'C1625,855 1662,885 1662,930 C1660,1020 1500,1090 1490,1200 C1480,1320 1760,1410 1760,1570 '
                'C1760,1740 1560,1820 1730,2000 Z" fill="url(#sand)" stroke="#D7AE66" stroke-width="6" '
                'stroke-linejoin="round"/>')
    # stones along the path, larger in front
    for x, y, r in [(1245, 1930, 48), (1800, 1880, 40), (1215, 1795, 30), (1690, 1470, 30),
                    (1525, 1330, 22), (1355, 1245, 20), (1575, 1090, 15), (1465, 1140, 13),
                    (1668, 985, 11), (1585, 920, 8), (1820, 1700, 26)]:
        body.append('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="#2f5f1c" opacity="0.25" filter="url(#soft)"/>'
                    % (x + 4, y + r * 0.55, r * 1.15, r * 0.45))
        body.append('<ellipse cx="%d" cy="%d" rx="%.1f" ry="%.1f" fill="url(#stone)" stroke="#7b8189" '
                    'stroke-width="3"/>' % (x, y, r * 1.2, r * 0.78))
    # small orange-yellow flowers, smaller towards the horizon, kept off the path
    small = []
    for _ in range(120):
        y = rng.uniform(880, 1960)
        x = rng.uniform(30, WIDTH - 30)
        if 1180 < x < 1880 and y > 840:
            continue
        if any(math.hypot(x - bx, y - by) < r for bx, by, r in BIG_FLOWER_ROOM):
            continue
        depth = (y - 840) / 1160.0
        small.append((y, x, 9 + 26 * depth))
    for y, x, size in sorted(small):
        body.append(flower_small(x, y, size, rng))
    # butterflies: two pale yellow, two lilac
    body.append(butterfly(860, 640, 70, "#FFF2A6", "#E3C95C", -18))
    body.append(butterfly(2180, 560, 62, "#D9B8F5", "#A987CC", 14))
    body.append(butterfly(330, 1080, 58, "#D9B8F5", "#A987CC", 22))
    body.append(butterfly(2640, 1000, 66, "#FFF2A6", "#E3C95C", -10))
    # big pale-yellow flowers in the foreground
    for x, y, size, lean in BIG_FLOWERS:
        body.append(flower_large(x, y, size, lean))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n'
            % (WIDTH, HEIGHT, WIDTH, HEIGHT, defs, "\n".join(body)))
