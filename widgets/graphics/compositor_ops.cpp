// Compositing on premultiplied pixels. "Over" needs no division by alpha in
// premultiplied space: dst = src + dst * (255 - src alpha) / 255, rounded,
// for each of the four channels alike.
#include "widgets/graphics/compositor_ops.h"

#include <algorithm>
#include <cstring>

namespace widgets {
namespace {

// x / 255 rounded to nearest, exact for every x in [0, 255 * 255].
constexpr uint32_t div255(uint32_t x) {
    // Adding x >> 8 turns a division by 256 into one by 255, and the 128 rounds it. For x = 383
    // (about 1.502) the sum is 511, 511 >> 8 adds 1, and 512 >> 8 gives 2.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Rectangles that do not meet give a zero width or height, never a negative one, so callers need
// only test empty().
platform::Rect intersect(platform::Rect a, platform::Rect b) {
    const int32_t x0 = std::max(a.x, b.x);
    const int32_t y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.right(), b.right());
    const int32_t y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

uint32_t blend(uint32_t src, uint32_t dst) {
    const uint32_t keep = 255 - (src >> 24);
    // Two channels per 32-bit lane: each product stays below 2^16.
    const uint32_t rb = (dst & 0x00FF00FFu) * keep + 0x00800080u;
    const uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    const uint32_t rb_div = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // Alpha and green belong in the high byte of their lanes, where the sum already has them, so
    // the last shift is left out.
    const uint32_t ag_div = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    // The addition cannot carry between channels while src is premultiplied: its channels are at
    // most its alpha a, and what is kept of dst is at most 255 - a. Half red 0x80800000 over blue
    // 0xFF0000FF gives 0xFF80007F.
    return src + (rb_div | ag_div);
}

bool row_opaque(const uint32_t* p, int32_t n) {
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t i = 0; i < n; ++i)
        all &= p[i];
    // The ANDed alpha stays 0xFF only if every pixel had it; an empty row counts as opaque.
    return (all >> 24) == 0xFF;
}

}  // namespace

void fill_rect(const platform::Canvas& dst, platform::Rect area, uint32_t colour) {
    const platform::Rect r = intersect(area, {0, 0, dst.width, dst.height});
    if (r.empty())
        return;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        std::fill_n(dst.row(y) + r.x, r.w, colour);
}

void draw_over(const platform::Canvas& dst, const platform::Bitmap& src, platform::Point origin, platform::Rect clip) {
    platform::Rect r = intersect(clip, {0, 0, dst.width, dst.height});
    // r now lies inside the source too, so sx and y - origin.y cannot be negative. With origin.x =
    // -10 and r.x = 0, each row starts at source pixel 10.
    r = intersect(r, {origin.x, origin.y, src.width, src.height});
    if (r.empty())
        return;
    const int32_t sx = r.x - origin.x;
    for (int32_t y = r.y; y < r.bottom(); ++y) {
        const uint32_t* s = src.row(y - origin.y) + sx;
        uint32_t* d = dst.row(y) + r.x;
        // Pictures are runs: transparent around a sprite, opaque inside it,
        // blended only along its soft edge. Opaque runs go as a copy.
        int32_t x = 0;
        while (x < r.w) {
            const uint32_t a = s[x] >> 24;
            int32_t end = x + 1;
            if (a == 0) {
                while (end < r.w && (s[end] >> 24) == 0)
                    ++end;
            } else if (a == 255) {
                while (end < r.w && (s[end] >> 24) == 255)
                    ++end;
                std::memcpy(d + x, s + x, static_cast<size_t>(end - x) * sizeof(uint32_t));
            } else {
                d[x] = blend(s[x], d[x]);
            }
            x = end;
        }
    }
}

bool is_opaque(const platform::Bitmap& bitmap) {
    for (int32_t y = 0; y < bitmap.height; ++y)
        if (!row_opaque(bitmap.row(y), bitmap.width))
            return false;
    return true;
}

// No channel comes out above its alpha, which blend relies on to avoid carries: 0x80FF0000 becomes
// 0x80800000.
uint32_t premultiply(uint32_t straight) {
    const uint32_t a = straight >> 24;
    const uint32_t r = div255(((straight >> 16) & 0xFF) * a);
    const uint32_t g = div255(((straight >> 8) & 0xFF) * a);
    const uint32_t b = div255((straight & 0xFF) * a);
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t unpremultiply(uint32_t premultiplied) {
    const uint32_t a = premultiplied >> 24;
    if (a == 0)
        return 0;
    // Adding a / 2 rounds to nearest, and the cap holds channels that exceed their alpha. For a =
    // 128, c = 64 gives 16384 / 128 = 128.
    const auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    const uint32_t r = channel((premultiplied >> 16) & 0xFF);
    const uint32_t g = channel((premultiplied >> 8) & 0xFF);
    const uint32_t b = channel(premultiplied & 0xFF);
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace widgets
