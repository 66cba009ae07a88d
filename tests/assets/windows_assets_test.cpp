// The icon file Windows shows for the program.
#include <gtest/gtest.h>

#include "asset_files.h"

using namespace asset_test;

namespace {

// Checks the icon byte by byte: first the directory and bitmap header, then the pixels and mask
// bits against mainicon.png. Both tests insist on the full file size before reading at fixed
// offsets. The bitmap height is 256 for a 128-pixel image because the header counts colour and
// mask rows together.
TEST(Icon, IsOne128PixelImageOf32BitsWithItsMask) {
    const auto d = read_file("mainicon.ico");
    // 22 bytes of directory, then the image of 67,624 bytes: header 40,
    // colour 128 x 128 x 4, mask 128 rows of 16 bytes.
    ASSERT_EQ(d.size(), 22u + 67624u);
    const HeaderField fields[] = {
        {"reserved", 0, 2, 0},        {"type icon", 2, 2, 1},
        {"image count", 4, 2, 1},     {"width", 6, 1, 128},
        {"height", 7, 1, 128},        {"planes", 10, 2, 1},
        {"bit count", 12, 2, 32},     {"bytes in image", 14, 4, 67624},
        {"image offset", 18, 4, 22},  {"header size", 22, 4, 40},
        {"bitmap width", 26, 4, 128}, {"bitmap height", 30, 4, 256},
        {"bitmap planes", 34, 2, 1},  {"bitmap bits", 36, 2, 32},
        {"compression", 38, 4, 0},
    };
    for (const HeaderField& f : fields)
        EXPECT_EQ(read_le(d, f.at, f.bytes), f.expected) << f.name;
}

TEST(Icon, ShowsTheSamePictureAsTheDesktopPngWithAMatchingMask) {
    const auto d = read_file("mainicon.ico");
    ASSERT_EQ(d.size(), 67646u);
    const Picture png = decode_png(read_file("mainicon.png"));
    ASSERT_EQ(png.width, 128);
    // Colour starts at byte 62 and the mask at 62 + 65,536 = 65,598; its 2,048 bytes end exactly
    // at 67,646.
    const size_t colour = 22 + 40, mask = colour + 128 * 128 * 4;
    int mismatches = 0, mask_errors = 0, transparent = 0;
    for (int row = 0; row < 128; ++row) {
        const int y = 127 - row;  // bottom row first
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = &d[colour + (size_t(row) * 128 + x) * 4];
            const Rgba& q = png.at(x, y);
            // The icon stores blue, green, red, alpha.
            mismatches += p[0] != q.b || p[1] != q.g || p[2] != q.r || p[3] != q.a;
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, bit 5.
            const bool bit = d[mask + size_t(row) * 16 + x / 8] >> (7 - x % 8) & 1;
            // A set mask bit means the screen shows through, so it must go with alpha 0 only.
            mask_errors += bit != (q.a == 0);
            transparent += q.a == 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(mask_errors, 0);
    EXPECT_GT(transparent, 128 * 128 / 5) << "the bug stands on a transparent ground";
}

}  // namespace
