"""The bug sound: a soft, pitchless rustle made of band-passed noise.

Written in plain Python on purpose: the noise comes from our own fixed-seed
generator and is filtered with ordinary IEEE double arithmetic, so the file is
the same byte for byte on every machine and with every library version.
"""

import math
import struct

RATE = 44100
FRAMES = 37318           # 0.846 s
RISE_END = 0.10          # seconds of fade-in
HOLD_END = 0.75          # the rustle starts dying away here
HOLD_RMS_DBFS = -35.0
PEAK_LIMIT_DBFS = -10.5
SEED = 0x6B72616D706C696B


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self):
        return (self.next() >> 11) * (1.0 / (1 << 53))

    def gaussish(self):
        # Sum of four uniforms: close enough to Gaussian for noise, and
        # needs no transcendental functions.
        return (self.uniform() + self.uniform() + self.uniform() + self.uniform() - 2.0) * math.sqrt(3.0)


def biquad(kind, freq, q=0.7071):
    # Coefficients from the well-known audio EQ cookbook.
    w0 = 2.0 * math.pi * freq / RATE
    alpha = math.sin(w0) / (2.0 * q)
    cosw = math.cos(w0)
    if kind == "low":
        b = [(1 - cosw) / 2, 1 - cosw, (1 - cosw) / 2]
    else:
        b = [(1 + cosw) / 2, -(1 + cosw), (1 + cosw) / 2]
    a0 = 1 + alpha
    a = [-2 * cosw, 1 - alpha]
    return [x / a0 for x in b], [x / a0 for x in a]


def filtered(samples, stages):
    out = samples
    for (b0, b1, b2), (a1, a2) in stages:
        x1 = x2 = y1 = y2 = 0.0
        res = []
        for x in out:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            res.append(y)
        out = res
    return out


def envelope(i):
    t = i / RATE
    if t < RISE_END:
        s = math.sin(0.5 * math.pi * t / RISE_END)
        return s * s
    if t < HOLD_END:
        return 1.0
    end = (FRAMES - 1) / RATE
    u = (t - HOLD_END) / (end - HOLD_END)
    return 0.5 * (1.0 + math.cos(math.pi * min(1.0, u)))


def samples():
    """Returns the left and right channels as lists of 16-bit integers."""
    rng = SplitMix64(SEED)
    # Warm-up frames let the filters settle before the sound starts.
    warm = 2048
    common = [rng.gaussish() for _ in range(FRAMES + warm)]
    own = [rng.gaussish() for _ in range(FRAMES + warm)]
    # A few hundred hertz up to the top of a child's hearing: no body, no
    # pitch, just a soft rustle.
    stages = [biquad("high", 380.0), biquad("high", 380.0),
              biquad("low", 9000.0), biquad("low", 12500.0)]
    common = filtered(common, stages)[warm:]
    own = filtered(own, stages)[warm:]
    # The right channel is the left one with a little of its own noise, so
    # the two are almost but not exactly equal.
    left = common
    right = [(c + 0.14 * o) / math.sqrt(1.0 + 0.14 * 0.14) for c, o in zip(common, own)]

    hold = range(int(RISE_END * RATE), int(HOLD_END * RATE))
    rms = math.sqrt(sum(left[i] * left[i] for i in hold) / len(hold))
    gain = 32768.0 * 10.0 ** (HOLD_RMS_DBFS / 20.0) / rms
    limit = math.floor(32768.0 * 10.0 ** (PEAK_LIMIT_DBFS / 20.0))

    def quantise(channel):
        out = []
        for i, v in enumerate(channel):
            x = int(round(v * gain * envelope(i)))
            out.append(max(-limit, min(limit, x)))
        return out

    return quantise(left), quantise(right)


def write(path):
    left, right = samples()
    data = b"".join(struct.pack("<hh", l, r) for l, r in zip(left, right))
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)
