"""The flower with a slot for every bug, laid out from the slot table.

Each petal is aimed from the flower's centre straight at its slot, so the slot
disc sits on the petal's axis exactly where the board layout expects it: the
markers are anchored to the flower picture, not to the petals.
"""

import math

import bugs

WIDTH, HEIGHT = 1503, 1504
CENTRE = (688.0, 753.0)
CENTRE_RADIUS = 198.0      # plus half the rim: about 410 pixels across
DISC_RADIUS = 143.0        # plus half the dashed outline: 291 across

# slot number, petal colour, disc centre in picture pixels, from the one
# table of the bugs and their petals
PETALS = [(number, bug["petal"], tuple(bug["slot"])) for number, bug in enumerate(bugs.BUGS, start=1)]

# One petal along +x from the centre, drawn for a length of 790; it is
# stretched along its axis to the room each direction leaves.
PETAL_PATH = (
    "M 40,-22 C 120,-150 290,-206 440,-202 C 590,-198 722,-132 768,-54 "
    "C 790,-34 794,-10 776,-5 C 766,-2 756,-1 744,0 "
    "C 756,1 766,2 776,5 C 794,10 790,34 768,54 "
    "C 722,132 590,198 440,202 C 290,206 120,150 40,22 C 30,10 30,-10 40,-22 Z"
)
# Lighter streaks along the length, in the same frame.
STREAKS = [
    "M 215,0 L 262,0", "M 570,0 C 640,0 690,-2 730,-4",
    "M 190,-62 C 300,-150 470,-178 640,-128",
    "M 190,62 C 300,150 470,178 640,128",
    "M 230,-120 C 330,-176 470,-186 600,-160",
    "M 230,120 C 330,176 470,186 600,160",
    "M 590,-60 C 650,-58 700,-44 735,-24",
    "M 590,60 C 650,58 700,44 735,24",
]
DRAWN_LENGTH = 790.0


def room_along(angle):
    """Distance from the centre to the picture's edge along a direction."""
    cx, cy = CENTRE
    dx, dy = math.cos(angle), math.sin(angle)
    limits = []
    if dx > 1e-9:
        limits.append((WIDTH - cx) / dx)
    if dx < -1e-9:
        limits.append(-cx / dx)
    if dy > 1e-9:
        limits.append((HEIGHT - cy) / dy)
    if dy < -1e-9:
        limits.append(-cy / dy)
    return min(limits)


def petal(slot, colour, disc, mix):
    cx, cy = CENTRE
    dx, dy = disc[0] - cx, disc[1] - cy
    angle = math.atan2(dy, dx)
    distance = math.hypot(dx, dy)
    length = min(DRAWN_LENGTH, room_along(angle) - 22.0)
    stretch = length / DRAWN_LENGTH
    rim = mix(colour, "#000000", 0.28)
    light = mix(colour, "#ffffff", 0.38)
    pid = "petal%d" % slot
    out = []
    out.append('<linearGradient id="%s-body" x1="0" y1="0" x2="%g" y2="0" gradientUnits="userSpaceOnUse">'
               '<stop offset="0" stop-color="%s"/><stop offset="0.38" stop-color="%s"/>'
               '<stop offset="0.85" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
               % (pid, DRAWN_LENGTH, mix(colour, "#000000", 0.18), colour, colour,
                  mix(colour, "#ffffff", 0.12)))
    out.append('<radialGradient id="%s-disc" cx="0.42" cy="0.40" r="0.62">'
               '<stop offset="0" stop-color="%s"/><stop offset="0.7" stop-color="%s"/>'
               '<stop offset="1" stop-color="%s"/></radialGradient>'
               % (pid, mix(colour, "#ffffff", 0.66), mix(colour, "#ffffff", 0.58),
                  mix(colour, "#ffffff", 0.44)))
    out.append('<clipPath id="%s-clip"><path d="%s"/></clipPath>' % (pid, PETAL_PATH))
    body = []
    body.append('<g transform="translate(%g %g) rotate(%.5f)">' % (cx, cy, math.degrees(angle)))
    body.append('<g transform="scale(%.5f 1)">' % stretch)
    body.append('<path d="%s" fill="url(#%s-body)"/>' % (PETAL_PATH, pid))
    body.append('<g clip-path="url(#%s-clip)">' % pid)
    # a soft shade along both edges gives the petal some roundness
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="46" opacity="0.22" filter="url(#blur8)"/>'
                % (PETAL_PATH, rim))
    body.append('<g fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.75">' % light)
    body.extend('<path d="%s"/>' % s for s in STREAKS)
    body.append('</g></g>')
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="9" stroke-linejoin="round"/>'
                % (PETAL_PATH, rim))
    body.append('</g>')
    # The disc stays round: it is drawn outside the stretch.
    body.append('<circle cx="%.3f" cy="0" r="%g" fill="%s" opacity="0.18" filter="url(#blur8)"/>'
                % (distance + 3, DISC_RADIUS + 4, rim))
    body.append('<circle cx="%.3f" cy="0" r="%g" fill="url(#%s-disc)"/>' % (distance, DISC_RADIUS, pid))
    body.append('<circle cx="%.3f" cy="0" r="%g" fill="none" stroke="%s" stroke-width="5" '
                'stroke-dasharray="17 11" stroke-linecap="round"/>'
                % (distance, DISC_RADIUS, mix(colour, "#000000", 0.22)))
    body.append('</g>')
    return out, body


def centre(mix):
    cx, cy = CENTRE
    out = ['<radialGradient id="centre" cx="0.40" cy="0.36" r="0.70">'
           '<stop offset="0" stop-color="#FFD27A"/><stop offset="0.5" stop-color="#FEAA26"/>'
           '<stop offset="1" stop-color="#F29A1C"/></radialGradient>']
    body = []
    body.append('<circle cx="%g" cy="%g" r="%g" fill="#7a3f00" opacity="0.28" filter="url(#blur12)"/>'
                % (cx + 6, cy + 10, CENTRE_RADIUS + 10))
    body.append('<circle cx="%g" cy="%g" r="%g" fill="url(#centre)" stroke="#DE8F16" stroke-width="14"/>'
                % (cx, cy, CENTRE_RADIUS))
    # seeds in a sunflower spiral, smaller towards the middle
    golden = math.pi * (3.0 - math.sqrt(5.0))
    count = 70
    for k in range(1, count + 1):
        r = 168.0 * math.sqrt(k / count)
        a = k * golden
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        size = 5.0 + 6.0 * (r / 168.0)
        body.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#DE8F16" opacity="0.85"/>' % (x, y, size))
        body.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#FFD98C" opacity="0.7"/>'
                    % (x - size * 0.3, y - size * 0.3, size * 0.32))
    # gloss
    body.append('<ellipse cx="%g" cy="%g" rx="92" ry="52" transform="rotate(-28 %g %g)" '
                'fill="#ffffff" opacity="0.22" filter="url(#blur8)"/>' % (cx - 70, cy - 95, cx - 70, cy - 95))
    return out, body


def svg(mix):
    defs = ['<filter id="blur8" x="-30%" y="-30%" width="160%" height="160%">'
            '<feGaussianBlur stdDeviation="8"/></filter>',
            '<filter id="blur12" x="-30%" y="-30%" width="160%" height="160%">'
            '<feGaussianBlur stdDeviation="12"/></filter>']
    body = []
    for slot, colour, disc in PETALS:
        d, b = petal(slot, colour, disc, mix)
        defs += d
        body += b
    d, b = centre(mix)
    defs += d
    body += b
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>\n%s\n</defs>\n%s\n</svg>\n'
            % (WIDTH, HEIGHT, WIDTH, HEIGHT, "\n".join(defs), "\n".join(body)))
