// Straight-alpha RGBA8 bytes turned into the contract's premultiplied
// 0xAARRGGBB words, for every PNG path of the decoder.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace platform {

// round(c * a / 255) for 8-bit c and a, without a division.
inline uint32_t premultiply_channel(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Rewrites RGBA8 bytes in place as premultiplied 0xAARRGGBB words. An
// opaque pixel comes through unchanged (the rounding gives c for a = 255),
// so no pixel needs a branch of its own and the loop vectorises.
inline void premultiply_rgba(uint32_t* pixels, size_t count) {
    static_assert(std::endian::native == std::endian::little, "RGBA8 bytes read as a little-endian word");
    for (size_t i = 0; i < count; ++i) {
        const uint32_t rgba = pixels[i];
        const uint32_t a = rgba >> 24;
        const uint32_t r = premultiply_channel(rgba & 0xFF, a);
        const uint32_t g = premultiply_channel(rgba >> 8 & 0xFF, a);
        const uint32_t b = premultiply_channel(rgba >> 16 & 0xFF, a);
        pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

}  // namespace platform
