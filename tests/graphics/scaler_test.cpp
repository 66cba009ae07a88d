/*
 * Checks bitmap scaling in three ways: against grey levels worked out by hand, against a slow
 * floating-point reference, and by invariants of premultiplied pixels that must hold exactly. Two
 * tables of cases drive the parameterised tests, with inputs built by the helpers of pixels.h. The
 * last tests feed a RowScaler row by row, where the calls must follow the order begin, then
 * next_row and row_written for each source row, then take.
 */
#include "widgets/graphics/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pixels.h"
#include "widgets/graphics/compositor_ops.h"

using namespace pixels;
using widgets::scale_bitmap;

namespace {

// Levels are listed row after row. greys() writes one pixel per level without a bounds check, so
// src must hold no more than src_w * src_h of them.
struct GreyCase {
    const char* name;
    int32_t src_w, src_h;
    std::vector<uint32_t> src;
    int32_t dst_w, dst_h;
    std::vector<uint32_t> expected;
};

// Hand-worked results on opaque greys: shrinking averages exactly what each
// output pixel covers, enlarging interpolates between pixel centres.
const GreyCase kGreyCases[] = {
    {"4x4 to 2x2 averages blocks",
     4,
     4,
     {0, 40, 100, 101, 20, 60, 102, 103, 255, 255, 7, 9, 255, 251, 11, 13},
     2,
     2,
     {30, 102, 254, 10}},
    {"3 to 2 weighs the shared middle pixel by half", 3, 1, {0, 90, 180}, 2, 1, {30, 150}},
    {"3 to 2 vertically", 1, 3, {0, 90, 180}, 1, 2, {30, 150}},
    {"5 to 2 covers two and a half pixels each", 5, 1, {0, 50, 100, 150, 200}, 2, 1, {40, 160}},
    {"rounds to nearest: 1,2 average 1.5 goes up", 2, 1, {1, 2}, 1, 1, {2}},
    {"shrink to one pixel averages all", 3, 2, {10, 20, 30, 40, 50, 61}, 1, 1, {35}},
    {"2 to 4 interpolates between centres and clamps at the edges", 2, 1, {0, 200}, 4, 1, {0, 50, 150, 200}},
    {"1 to 3 repeats the pixel", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
    {"2 to 3 meets the centre exactly", 2, 1, {0, 90}, 3, 1, {0, 45, 90}},
    {"width shrinks while height grows", 4, 1, {0, 100, 50, 250}, 2, 2, {50, 150, 50, 150}},
    {"height shrinks while width grows", 1, 4, {0, 100, 50, 250}, 2, 2, {50, 50, 150, 150}},
};

class ScaleGreys : public testing::TestWithParam<GreyCase> {};

// For example, in 5 to 2 each output pixel covers 2.5 source pixels: (0 + 50 + 100 / 2) / 2.5 = 40
// and (100 / 2 + 150 + 200) / 2.5 = 160.
TEST_P(ScaleGreys, MatchesHandWorkedPixels) {
    const GreyCase& c = GetParam();
    const platform::Bitmap out = scale_bitmap(greys(c.src_w, c.src_h, c.src), c.dst_w, c.dst_h);
    ASSERT_EQ(out.width, c.dst_w);
    ASSERT_EQ(out.height, c.dst_h);
    std::vector<uint32_t> expected;
    // grey() sets alpha to 255, so the comparison also proves that opaque input stays opaque.
    for (uint32_t v : c.expected)
        expected.push_back(grey(v));
    EXPECT_EQ(std::vector<uint32_t>(out.pixels.begin(), out.pixels.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Scaler, ScaleGreys, testing::ValuesIn(kGreyCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest takes only letters, digits and underscores in the name of a parameterised test,
    // and the names must stay distinct after the replacement.
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

// Floating-point weights of one axis, straight from the definitions, to
// check the fixed-point tables against.
std::vector<double> reference_weights(int32_t src, int32_t dst, int32_t i) {
    // Weights of the source pixels for output pixel i; they sum to 1. Both sizes must be at least
    // 1, since the code divides by dst and clamps to src - 1.
    std::vector<double> w(src, 0.0);
    const double s = static_cast<double>(src) / dst;
    if (dst < src) {
        // Output pixel i covers the source from i * s to (i + 1) * s, and each weight is the
        // overlap with source pixel k as a share of s. For 3 to 2, s is 1.5 and pixel 0 gets the
        // weights 1 / 1.5, 0.5 / 1.5 and 0.
        for (int32_t k = 0; k < src; ++k)
            w[k] = std::max(0.0, std::min((i + 1) * s, k + 1.0) - std::max(i * s, double(k))) / s;
    } else {
        // Maps the centre of the output pixel into the source, where pixel k has its centre at k.
        // For 2 to 4, i = 1 gives 1.5 * 0.5 - 0.5 = 0.25, hence weights 0.75 and 0.25; i = 0 gives
        // -0.25, which the clamp turns into the first pixel alone.
        const double pos = std::clamp((i + 0.5) * s - 0.5, 0.0, src - 1.0);
        const int32_t left = static_cast<int32_t>(pos);
        w[left] += 1.0 - (pos - left);
        // At the last source pixel the clamp has made pos equal to left, so the share skipped here
        // is zero.
        if (left + 1 < src)
            w[left + 1] += pos - left;
    }
    return w;
}

// Weighs the whole source for one output pixel, each source pixel by the product of its row and
// column weights. The result is rounded only once, at the end, so the reference adds no error of
// an intermediate step.
uint32_t reference_pixel(const platform::Bitmap& src, int32_t dst_w, int32_t dst_h, int32_t x, int32_t y) {
    const auto wx = reference_weights(src.width, dst_w, x);
    const auto wy = reference_weights(src.height, dst_h, y);
    uint32_t result = 0;
    // Alpha is filtered like the colours, which is right only because the pixels are
    // premultiplied.
    for (int shift = 0; shift < 32; shift += 8) {
        double sum = 0;
        for (int32_t sy = 0; sy < src.height; ++sy)
            for (int32_t sx = 0; sx < src.width; ++sx)
                sum += wy[sy] * wx[sx] * channel(src.at(sx, sy), shift);
        // As the weights of each axis sum to 1, the sum rounds to at most 255 and cannot spill
        // into the next channel.
        result |= static_cast<uint32_t>(std::lround(sum)) << shift;
    }
    return result;
}

struct SizeCase {
    int32_t src_w, src_h, dst_w, dst_h;
};

// Odd ratios like those of the game's pictures, in miniature, and both
// axes going opposite ways.
const SizeCase kSizeCases[] = {
    {30, 20, 19, 11}, {30, 20, 38, 21}, {30, 20, 13, 7}, {15, 15, 8, 8}, {29, 29, 15, 16}, {50, 25, 49, 24},
    {7, 5, 3, 11},    {13, 3, 5, 9},    {1, 9, 4, 2},    {9, 1, 1, 1},   {1000, 7, 3, 2},
};

class ScaleSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ScaleSizes, StaysWithinOneOfExactArithmetic) {
    const SizeCase c = GetParam();
    // Noise with varying alpha, so that the alpha channel is put to the test as well.
    const platform::Bitmap src = noise(c.src_w, c.src_h, false);
    const platform::Bitmap out = scale_bitmap(src, c.dst_w, c.dst_h);
    ASSERT_EQ(out.width, c.dst_w);
    ASSERT_EQ(out.height, c.dst_h);
    for (int32_t y = 0; y < c.dst_h; ++y)
        for (int32_t x = 0; x < c.dst_w; ++x) {
            const uint32_t got = out.at(x, y), want = reference_pixel(src, c.dst_w, c.dst_h, x, y);
            // The channels are compared as signed numbers, because an unsigned difference would
            // wrap when got is the smaller.
            for (int shift = 0; shift < 32; shift += 8)
                ASSERT_LE(std::abs(int(channel(got, shift)) - int(channel(want, shift))), 1)
                    << "pixel " << x << "," << y << " channel at bit " << shift;
        }
}

TEST_P(ScaleSizes, ColourNeverExceedsAlpha) {
    const SizeCase c = GetParam();
    // Being one off in a single channel passes the test above, yet it could lift a colour over its
    // alpha. The loop runs over a member of the temporary bitmap, which keeps that bitmap alive
    // until the loop ends.
    for (uint32_t seed = 1; seed <= 4; ++seed)
        for (uint32_t p : scale_bitmap(noise(c.src_w, c.src_h, false, seed), c.dst_w, c.dst_h).pixels) {
            ASSERT_LE(red(p), alpha(p));
            ASSERT_LE(green(p), alpha(p));
            ASSERT_LE(blue(p), alpha(p));
        }
}

// Needs weights that add up to exactly one: the slightest shortfall could turn 255 into 254, which
// a tolerance of one would accept.
TEST_P(ScaleSizes, OpaqueStaysFullyOpaque) {
    const SizeCase c = GetParam();
    const platform::Bitmap out = scale_bitmap(noise(c.src_w, c.src_h, true), c.dst_w, c.dst_h);
    EXPECT_TRUE(widgets::is_opaque(out));
}

// Names such as 30x20_to_19x11 come from the sizes alone, so listing the same sizes twice would
// clash.
INSTANTIATE_TEST_SUITE_P(Scaler, ScaleSizes, testing::ValuesIn(kSizeCases), [](const auto& info) {
    const SizeCase& c = info.param;
    return std::to_string(c.src_w) + "x" + std::to_string(c.src_h) + "_to_" + std::to_string(c.dst_w) + "x" +
           std::to_string(c.dst_h);
});

// The game's own sizes: large, so only the invariants are checked.
TEST(Scaler, GameSizesKeepOpaqueOpaque) {
    // The reference would have to weigh 285 * 285 source pixels for each of the 150 * 152 output
    // pixels of the first case, about 1.85 billion per channel.
    const SizeCase cases[] = {{285, 285, 150, 152}, {500, 249, 498, 248}, {300, 200, 384, 216}};
    for (const SizeCase& c : cases)
        EXPECT_TRUE(widgets::is_opaque(scale_bitmap(noise(c.src_w, c.src_h, true), c.dst_w, c.dst_h)))
            << c.src_w << "x" << c.src_h << " to " << c.dst_w << "x" << c.dst_h;
}

// A red square on transparency, shrunk or enlarged by awkward ratios: every
// edge pixel is partly transparent but, once unpremultiplied, still pure red.
TEST(Scaler, EdgesOnTransparencyKeepTheirColour) {
    platform::Bitmap src(10, 10, 0);
    // The square spans columns and rows 3 to 6, leaving a transparent margin on every side for its
    // edges to blend into.
    widgets::fill_rect(src.canvas(), {3, 3, 4, 4}, 0xFFFF0000u);
    const platform::Size sizes[] = {{3, 3}, {7, 4}, {4, 13}, {23, 17}};
    for (platform::Size size : sizes) {
        const platform::Bitmap out = scale_bitmap(src, size.w, size.h);
        int partial = 0;
        for (uint32_t p : out.pixels) {
            // A fully transparent pixel has no colour left to recover.
            if (alpha(p) == 0)
                continue;
            partial += alpha(p) < 255;
            // Red equals alpha in every source pixel, so both must scale to the same value, and
            // dividing one by the other gives back full red. Blending colours that are not
            // premultiplied would darken the edges instead.
            EXPECT_EQ(widgets::unpremultiply(p) & 0xFFFFFF, 0xFF0000u) << std::hex << p;
        }
        EXPECT_GT(partial, 0) << size.w << "x" << size.h;
    }
}

TEST(Scaler, SameSizeCopies) {
    const platform::Bitmap src = noise(5, 4, false);
    // Exact equality: here even a difference of one in a channel is a failure.
    EXPECT_EQ(scale_bitmap(src, 5, 4).pixels, src.pixels);
}

TEST(Scaler, EmptySizes) {
    const platform::Bitmap out = scale_bitmap(noise(5, 4, true), 0, 3);
    EXPECT_EQ(out.width, 0);
    EXPECT_TRUE(out.pixels.empty());
    // A source without pixels still gives a bitmap of the size asked for, wholly transparent.
    const platform::Bitmap from_nothing = scale_bitmap(platform::Bitmap(), 2, 2);
    EXPECT_EQ(std::vector<uint32_t>(from_nothing.pixels.begin(), from_nothing.pixels.end()),
              std::vector<uint32_t>(4, 0u));
    // Zero is a valid size that gives an empty bitmap, but a negative one is an error.
    EXPECT_THROW(scale_bitmap(noise(2, 2, true), -1, 2), std::invalid_argument);
}

// A decoder writes each row where the scaler says: rows of the output's own
// size go into the output itself, unchanged.
TEST(RowScaler, RowsOfTheOutputSizeAreTheOutput) {
    const platform::Bitmap src = noise(23, 17, false);
    // The constructor takes the size of the output, and begin() the size of the rows to come.
    widgets::RowScaler scaler(23, 17);
    scaler.begin({23, 17});
    for (int32_t y = 0; y < src.height; ++y) {
        // next_row() only lends room for one source row; the row counts once row_written() is
        // called.
        std::copy_n(src.row(y), src.width, scaler.next_row());
        scaler.row_written();
    }
    EXPECT_EQ(scaler.take().pixels, src.pixels);
}

TEST(RowScaler, RefusesRowsBeyondTheSourceAndAResultBeforeTheLastRow) {
    widgets::RowScaler scaler(2, 2);
    EXPECT_THROW(scaler.next_row(), std::logic_error);  // no begin yet
    scaler.begin({4, 3});
    for (int y = 0; y < 2; ++y) {
        std::fill_n(scaler.next_row(), 4, 0xFF102030u);
        scaler.row_written();
    }
    // Two of three rows are in. The refusal must leave the scaler usable, since the third row
    // follows.
    EXPECT_THROW(scaler.take(), std::logic_error);
    std::fill_n(scaler.next_row(), 4, 0xFF102030u);
    scaler.row_written();
    EXPECT_THROW(scaler.next_row(), std::logic_error);
    const platform::Bitmap out = scaler.take();
    // Averaging equal pixels must give back the same pixel, so 4x3 of one colour becomes 2x2 of
    // it.
    EXPECT_EQ(std::vector<uint32_t>(out.pixels.begin(), out.pixels.end()), std::vector<uint32_t>(4, 0xFF102030u));
}

}  // namespace
