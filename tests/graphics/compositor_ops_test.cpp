/*
 * Checks the compositor's pixel routines on small bitmaps held in memory, with premultiplied ARGB
 * colours. The drawing tests fill a destination, call draw_over or fill_rect on its canvas, and
 * compare every pixel with a value worked out separately. Clipping is driven by a table whose
 * sources carry their own coordinates as colour, so a shifted copy fails as surely as a missing
 * one. Blending and the premultiply round trip are swept over whole value ranges, with hand-worked
 * pixels beside them.
 */
#include "widgets/graphics/compositor_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pixels.h"

using namespace pixels;

namespace {

// Its red is 0x10 while labelled() leaves red at zero, so an untouched pixel can't pass for a
// copied one.
constexpr uint32_t kBackdrop = 0xFF102030u;

// An opaque source whose every pixel tells where it came from.
platform::Bitmap labelled(int32_t w, int32_t h) {
    // Column goes into green and row into blue, so each side must stay within 256 or the labels
    // run together.
    platform::Bitmap b(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b.row(y)[x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    return b;
}

struct ClipCase {
    const char* name;
    platform::Point origin;
    platform::Rect clip;
    platform::Rect expected;  // the destination pixels that must change
};

// The source is 4 by 3. At origin (-2, -1) it covers columns -2 to 1 and rows -1 to 1, which
// leaves 2 by 2 at the corner. With the clip starting at column 6, a source covering columns 2 to
// 5 just misses it.
const ClipCase kClipCases[] = {
    {"inside", {2, 3}, {0, 0, 10, 8}, {2, 3, 4, 3}},
    {"clip rect cuts both sides", {2, 3}, {3, 4, 2, 1}, {3, 4, 2, 1}},
    {"negative origin", {-2, -1}, {0, 0, 10, 8}, {0, 0, 2, 2}},
    {"past the right and bottom edges", {8, 6}, {0, 0, 10, 8}, {8, 6, 2, 2}},
    {"clip rect larger than the destination", {7, -2}, {-50, -50, 100, 100}, {7, 0, 3, 1}},
    {"clip rect outside the source", {2, 3}, {6, 0, 4, 8}, {0, 0, 0, 0}},
    {"entirely off the destination", {-4, 0}, {0, 0, 10, 8}, {0, 0, 0, 0}},
};

class DrawOverClip : public testing::TestWithParam<ClipCase> {};

TEST_P(DrawOverClip, TouchesExactlyTheVisiblePart) {
    const ClipCase& c = GetParam();
    platform::Bitmap dst(10, 8, kBackdrop);
    widgets::draw_over(dst.canvas(), labelled(4, 3), c.origin, c.clip);
    for (int32_t y = 0; y < dst.height; ++y)
        for (int32_t x = 0; x < dst.width; ++x) {
            // Subtracting the origin gives the source pixel due here: with origin (-2, -1),
            // destination (0, 0) must show source (2, 1), or 0xFF000201.
            const uint32_t want = c.expected.contains({x, y})
                                      ? 0xFF000000u | uint32_t(x - c.origin.x) << 8 | uint32_t(y - c.origin.y)
                                      : kBackdrop;
            EXPECT_EQ(dst.at(x, y), want) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Compositor, DrawOverClip, testing::ValuesIn(kClipCases), [](const auto& info) {
    // GoogleTest allows only letters, digits and underscores in these names, and they must be
    // unique within the suite.
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

// Every source alpha, every source level it allows, over every destination
// level: the result is src + dst * (255 - a) / 255 rounded to nearest.
TEST(Compositor, OverIsExactForEveryValue) {
    for (uint32_t a = 0; a < 256; ++a) {
        // Columns run from 0 to a because a premultiplied channel can't exceed its alpha; rows are
        // the destination levels.
        platform::Bitmap src(int32_t(a) + 1, 256);
        platform::Bitmap dst(int32_t(a) + 1, 256);
        for (uint32_t d = 0; d < 256; ++d)
            for (uint32_t c = 0; c <= a; ++c) {
                // Channels differ so that a mix-up between them shows.
                src.row(int32_t(d))[c] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
                dst.row(int32_t(d))[c] = d << 24 | (255 - d) << 16 | d << 8 | d / 3;
            }
        // draw_over blends in place, so the old destination is kept for the expected values.
        const platform::Bitmap before = dst;
        widgets::draw_over(dst.canvas(), src, {0, 0}, {0, 0, dst.width, dst.height});
        for (size_t i = 0; i < dst.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                // Exact halves can't occur, since 255 is odd, and the sum never passes 255.
                const uint32_t want =
                    channel(src.pixels[i], shift) +
                    static_cast<uint32_t>(std::lround(channel(before.pixels[i], shift) * (255.0 - a) / 255.0));
                ASSERT_EQ(channel(dst.pixels[i], shift), want)
                    << std::hex << src.pixels[i] << " over " << before.pixels[i];
            }
    }
}

// One row with every kind of run: opaque copied, transparent left alone,
// half covering blended.
TEST(Compositor, MixedRowOverOpaque) {
    // For 0x80400000 over opaque blue, 127/255 of the destination remains: blue becomes 0x7F and
    // alpha 0x80 + 0x7F = 0xFF.
    const std::vector<uint32_t> src_row = {0xFF00FF00u, 0xFF00FF00u, 0, 0x80400000u, 0, 0, 0xFF112233u};
    const std::vector<uint32_t> expected = {0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF40007Fu,
                                            0xFF0000FFu, 0xFF0000FFu, 0xFF112233u};
    platform::Bitmap src(int32_t(src_row.size()), 1);
    src.pixels.assign(src_row.begin(), src_row.end());
    platform::Bitmap dst(src.width, 1, 0xFF0000FFu);
    widgets::draw_over(dst.canvas(), src, {0, 0}, {0, 0, dst.width, 1});
    EXPECT_EQ(std::vector<uint32_t>(dst.pixels.begin(), dst.pixels.end()), expected);
}

TEST(Compositor, FillRectClipsToTheBitmap) {
    platform::Bitmap dst(4, 3, kBackdrop);
    // Columns -1 to 1 and rows 1 to 5 are cut to columns 0 to 1 and rows 1 to 2. The
    // half-transparent colour must be stored as given, not blended.
    widgets::fill_rect(dst.canvas(), {-1, 1, 3, 5}, 0x80402010u);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(dst.at(x, y), (x < 2 && y >= 1) ? 0x80402010u : kBackdrop) << x << "," << y;
}

TEST(Compositor, IsOpaque) {
    platform::Bitmap b(3, 2, 0xFF123456u);
    EXPECT_TRUE(widgets::is_opaque(b));
    // Only the last pixel changes, by one alpha step, so a scan that stops early is caught.
    b.pixels[5] = 0xFE123456u;
    EXPECT_FALSE(widgets::is_opaque(b));
}

TEST(Compositor, PremultiplyRounds) {
    // Blue 1 * 128 / 255 is about 0.502 and must round up to 1; truncation would give 0.
    EXPECT_EQ(widgets::premultiply(0x80FF4001u), 0x80802001u);
    EXPECT_EQ(widgets::premultiply(0xFF123456u), 0xFF123456u);
    EXPECT_EQ(widgets::premultiply(0x00FFFFFFu), 0u);
    EXPECT_EQ(widgets::unpremultiply(0x80400000u), 0x80800000u);
    EXPECT_EQ(widgets::unpremultiply(0u), 0u);
}

// Going to straight colour and back must not drift any premultiplied pixel.
TEST(Compositor, UnpremultiplyRoundTrips) {
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) {
            const uint32_t p = a << 24 | c << 16 | (a - c) << 8 | c / 2;
            ASSERT_EQ(widgets::premultiply(widgets::unpremultiply(p)), p) << std::hex << p;
        }
}

}  // namespace
