// Sizes, formats and transparency of every picture, and the shapes the board
// layout relies on: the marker's glyph box and the bugs' footprint.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <ostream>

#include "Unit1/bug_count.h"
#include "asset_files.h"

using namespace asset_test;

namespace {

// Compares the committed PNG and JPEG files with tables of expected values, then measures the
// pixels of single pictures. Each table row becomes a parameterised test, which reads the file's
// bytes, compares their header fields and decodes the same bytes for the checks that need pixels.
// The tests after them share no state: they decode what they need and scan it for a bounding box,
// a pixel count or a mean colour. Positions and limits are in the files' own pixels, so a picture
// redrawn at another size needs its numbers changed here as well.
struct PictureCase {
    const char* file;
    int width, height;
    bool transparent_ground;  // corners must be fully transparent
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct;
// without it a failing case is printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

const PictureCase kPngs[] = {
    {"flower.png", 1503, 1504, true}, {"marker.png", 285, 285, true},      {"bug1.png", 285, 285, true},
    {"bug2.png", 285, 285, true},     {"bug3.png", 285, 285, true},        {"bug4.png", 285, 285, true},
    {"bug5.png", 285, 285, true},     {"exit_button.png", 201, 100, true}, {"card.png", 307, 329, false},
    {"emblem.png", 400, 280, false},  {"mainicon.png", 128, 128, true},
};

class PngPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(PngPicture, IsEightBitRgbaOfItsSizeWithTransparentGroundWhereNeeded) {
    const PictureCase& c = GetParam();
    const auto file = read_file(c.file);
    const PngHeader h = png_header(file);
    EXPECT_EQ(h.width, uint32_t(c.width));
    EXPECT_EQ(h.height, uint32_t(c.height));
    EXPECT_EQ(h.bit_depth, 8) << "8 bits per channel";
    EXPECT_EQ(h.colour_type, 6) << "RGBA";

    const Picture pic = decode_png(file);
    // These two stop the test on a mismatch, because the corner look-ups below use the table's
    // size and Picture::at checks no bounds.
    ASSERT_EQ(pic.width, c.width);
    ASSERT_EQ(pic.height, c.height);
    size_t opaque = 0;
    for (const Rgba& p : pic.pixels)
        opaque += p.a == 255;
    EXPECT_GT(opaque, 0u) << "something must show";
    if (c.transparent_ground) {
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_EQ(pic.at(x, y).a, 0) << "corner " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPngs, PngPicture, testing::ValuesIn(kPngs), [](const auto& info) {
    // GoogleTest takes only letters, digits and underscores in these names, so the extension goes:
    // "bug1.png" becomes "bug1". Names must also be unique within the suite.
    std::string n = info.param.file;
    return n.substr(0, n.find('.'));
});

struct JpegCase {
    const char* file;
    int width, height;
    uint8_t sof;
};

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.file; }

class JpegPicture : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegPicture, HasItsCodingModeThreeComponentsAndNoSubsampling) {
    const JpegCase& c = GetParam();
    const auto file = read_file(c.file);
    const JpegFrame f = jpeg_frame(file);
    EXPECT_EQ(f.sof, c.sof) << "0xC0 baseline, 0xC2 progressive";
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    ASSERT_EQ(f.components, 3);
    // 0x11 is 1 << 4 | 1, one sample across and one down; with all three components alike, none is
    // stored at a lower resolution than another.
    for (uint8_t s : f.sampling)
        EXPECT_EQ(s, 0x11) << "every component sampled 1x1";
    EXPECT_EQ(jpeg_subsampling(file), TJSAMP_444);
    const Picture pic = decode_jpeg(file);
    EXPECT_EQ(pic.width, c.width);
    EXPECT_EQ(pic.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(AllJpegs, JpegPicture,
                         testing::Values(JpegCase{"background.jpg", 3000, 2000, 0xC0},
                                         JpegCase{"well_done.jpg", 500, 249, 0xC2}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

TEST(DialogPicture, CornersAreWhiteAndTheBannerIsGreen) {
    // The dialog window is white and the picture has no alpha: its corners
    // must be white to blend in.
    const Picture pic = decode_jpeg(read_file("well_done.jpg"));
    for (auto [x, y] : {std::pair{0, 0}, {499, 0}, {0, 248}, {499, 248}}) {
        const Rgba& p = pic.at(x, y);
        // The smallest channel decides, so a tinted corner such as 255, 255, 200 fails. The margin
        // below 255 leaves room for JPEG's lossy coding.
        EXPECT_GE(std::min({p.r, p.g, p.b}), 245) << x << "," << y;
    }
    const Hsv banner = mean_hsv(pic, 170, 200, 6);
    EXPECT_NEAR(banner.h, 110, 25);
    // The hue of a near-grey colour means little, so the banner must also be clearly coloured.
    EXPECT_GT(banner.s, 0.4);
}

TEST(Marker, IsAPlainWhiteGlyphInItsBox) {
    const Picture pic = decode_png(read_file("marker.png"));
    // The box starts inside out, so the first visible pixel sets all four sides.
    int x0 = pic.width, y0 = pic.height, x1 = -1, y1 = -1;
    size_t shown = 0, partial = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Rgba& p = pic.at(x, y);
            if (p.a == 0)
                continue;
            ++shown;
            partial += p.a < 255;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            // Half-transparent edge pixels must be pure white too: the edge fades through alpha
            // alone.
            ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << "not white at " << x << "," << y;
        }
    // The layout centres the marker on the slot disc; the glyph must be where
    // the design put it.
    EXPECT_NEAR(x0, 67, 3);
    EXPECT_NEAR(x1, 205, 3);
    EXPECT_NEAR(y0, 30, 3);
    EXPECT_NEAR(y1, 247, 3);
    // Of 285 x 285 = 81225 pixels, about 6500 to 11370 may show. A solid block filling the glyph's
    // box, some 30300 pixels, would fail.
    const double fraction = double(shown) / (pic.width * pic.height);
    EXPECT_GT(fraction, 0.08);
    EXPECT_LT(fraction, 0.14);
    EXPECT_GT(partial, 200u) << "edges must be smoothed, not jagged";
}

TEST(Bugs, EachFillsAboutFourFifthsOfItsSquareWithoutTouchingTheEdge) {
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        SCOPED_TRACE("bug" + std::to_string(i));
        const Picture pic = decode_png(read_file("bug" + std::to_string(i) + ".png"));
        int x0 = pic.width, y0 = pic.height, x1 = -1, y1 = -1;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (pic.at(x, y).a > 0)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        // An edge pixel in use means a leg or antenna was cut off.
        EXPECT_GT(x0, 0);
        EXPECT_GT(y0, 0);
        EXPECT_LT(x1, pic.width - 1);
        EXPECT_LT(y1, pic.height - 1);
        // Both ends are inclusive, hence the + 1. The longer side must be 200 to 276 pixels. For
        // an empty picture this gives -285, and only the lower limit below catches that.
        const int extent = std::max(x1 - x0, y1 - y0) + 1;
        EXPECT_GT(extent, 0.7 * 285);
        EXPECT_LT(extent, 0.97 * 285);
    }
}

TEST(ExitPicture, IsOrangeInsideWithDarkRedWords) {
    const Picture pic = decode_png(read_file("exit_button.png"));
    // Right of the little flower, between and around the words the face is orange.
    const Hsv face = mean_hsv(pic, 190, 50, 2);
    EXPECT_NEAR(face.h, to_hsv(0xFF, 0xA3, 0x17).h, 10);
    // The words: a good share of dark-red pixels in the text area.
    int red = 0;
    for (int y = 20; y < 82; ++y)
        for (int x = 66; x < 185; ++x) {
            const Rgba& p = pic.at(x, y);
            const Hsv c = to_hsv(p.r, p.g, p.b);
            // Red lies where hue wraps from 360 to 0, so a plain difference would miss a hue of
            // 355. The orange face, at about 36, falls outside the 12 degrees.
            red += p.a == 255 && hue_distance(c.h, 0) < 12 && c.v < 0.85 && c.s > 0.8;
        }
    // The area scanned is 119 x 62 = 7378 pixels, so the words must fill about a sixth of it.
    EXPECT_GT(red, 1200);
}

}  // namespace
