// Small helpers for building and reading test bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace pixels {

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
inline uint32_t alpha(uint32_t p) { return p >> 24; }
inline uint32_t red(uint32_t p) { return channel(p, 16); }
inline uint32_t green(uint32_t p) { return channel(p, 8); }
inline uint32_t blue(uint32_t p) { return channel(p, 0); }

// An opaque grey of level v.
inline uint32_t grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// A bitmap of opaque greys given row after row.
inline platform::Bitmap greys(int32_t w, int32_t h, const std::vector<uint32_t>& levels) {
    platform::Bitmap b(w, h);
    for (size_t i = 0; i < levels.size(); ++i)
        b.pixels[i] = grey(levels[i]);
    return b;
}

// Deterministic noise of valid premultiplied pixels (colour <= alpha);
// `opaque` forces alpha 255.
inline platform::Bitmap noise(int32_t w, int32_t h, bool opaque, uint32_t seed = 1) {
    platform::Bitmap b(w, h);
    uint32_t s = seed;
    const auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 24;
    };
    for (uint32_t& p : b.pixels) {
        const uint32_t a = opaque ? 255 : next();
        const auto c = [&] { return next() * (a + 1) / 256; };
        const uint32_t r = c(), g = c(), bl = c();
        p = a << 24 | r << 16 | g << 8 | bl;
    }
    return b;
}

}  // namespace pixels
