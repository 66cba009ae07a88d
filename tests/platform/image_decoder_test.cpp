// The Linux image decoder: pixel layout, premultiplied alpha with correct
// rounding, JPEG colours, and clear failures on data it cannot read.
#include "platform/decode/image_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "test_images.h"

namespace platform {
namespace {

using test::Rgba;

std::string hex(uint32_t v) {
    char buf[11];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

TEST(ImageDecoderPng, KeepsSizeAndPixelOrder) {
    const std::vector<Rgba> pixels = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {1, 2, 3, 255}, {250, 251, 252, 255}, {0, 0, 0, 255},
    };
    const Bitmap bmp = decode_image(test::encode_png_rgba(3, 2, pixels));
    ASSERT_EQ(bmp.width, 3);
    ASSERT_EQ(bmp.height, 2);
    const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF010203, 0xFFFAFBFC, 0xFF000000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hex(bmp.at(i % 3, i / 3)), hex(expected[i])) << "pixel " << i % 3 << "," << i / 3;
    }
}

// round(c * a / 255) per channel: plain truncation would give 0 for (1, 128)
// and 156 for (200, 200), leaving dark fringes on every soft edge.
TEST(ImageDecoderPng, PremultipliesWithRounding) {
    struct Case {
        Rgba in;
        uint32_t out;
    };
    const Case cases[] = {
        {{10, 20, 30, 255}, 0xFF0A141E},    // opaque: untouched
        {{200, 100, 50, 128}, 0x80643219},  // about half
        {{1, 255, 0, 128}, 0x80018000},     // 0.502 rounds up to 1
        {{200, 1, 255, 200}, 0xC89D01C8},   // 156.86 -> 157, 0.78 -> 1
        {{254, 127, 3, 254}, 0xFEFD7F03},   // nearly opaque
        {{255, 255, 255, 1}, 0x01010101},   // white at the faintest alpha
        {{77, 88, 99, 0}, 0x00000000},      // fully transparent is all zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rgba " << +c.in.r << "," << +c.in.g << "," << +c.in.b << "," << +c.in.a);
        const Bitmap bmp = decode_image(test::encode_png_rgba(1, 1, {c.in}));
        ASSERT_EQ(bmp.pixels.size(), 1u);
        EXPECT_EQ(hex(bmp.pixels[0]), hex(c.out));
    }
}

// An interlaced picture is decoded whole before its rows go out, a way of
// its own through the decoder: it must give the very words, premultiplied,
// of the same picture stored row by row. At 13 x 11 every one of the seven
// passes holds some pixels and none is a whole row.
TEST(ImageDecoderPng, AnInterlacedPictureGivesTheWordsOfItsPlainTwin) {
    constexpr int width = 13, height = 11;
    constexpr uint8_t alphas[] = {128, 255, 0, 77, 200, 1, 254};
    std::vector<Rgba> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back({static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 97 + 31),
                          static_cast<uint8_t>(i * 151 + 7), alphas[i % std::size(alphas)]});
    }
    const Bitmap plain = decode_image(test::encode_png_rgba(width, height, pixels));
    const Bitmap interlaced = decode_image(test::encode_png_rgba(width, height, pixels, true));
    ASSERT_EQ(interlaced.width, width);
    ASSERT_EQ(interlaced.height, height);
    ASSERT_EQ(plain.pixels.size(), interlaced.pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(hex(interlaced.at(x, y)), hex(plain.at(x, y))) << "pixel " << x << "," << y;
        }
    }
}

// Pixels of every alpha the premultiplying treats apart, in a pattern no
// filter predicts exactly.
std::vector<Rgba> varied_pixels(int width, int height) {
    constexpr uint8_t alphas[] = {128, 255, 0, 77, 200, 1, 254};
    std::vector<Rgba> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back({static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 97 + 31),
                          static_cast<uint8_t>(i * 151 + 7), alphas[i % std::size(alphas)]});
    }
    return pixels;
}

void expect_same_words(const Bitmap& actual, const Bitmap& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            ASSERT_EQ(hex(actual.at(x, y)), hex(expected.at(x, y))) << "pixel " << x << "," << y;
        }
    }
}

// The common PNG (8-bit RGBA, row by row) has a decoder of its own; the
// interlaced twin, which libspng decodes, says what each must give. Every
// filter type on every row, and image data in several chunks, as other
// encoders write it.
TEST(ImageDecoderPng, EveryRowFilterAndChunkingGivesWhatLibspngGives) {
    constexpr int width = 29, height = 17;
    const std::vector<Rgba> pixels = varied_pixels(width, height);
    const Bitmap reference = decode_image(test::encode_png_rgba(width, height, pixels, true));
    using test::PngFilter;
    const struct {
        const char* name;
        PngFilter filter;
    } filters[] = {{"none", PngFilter::None},
                   {"sub", PngFilter::Sub},
                   {"up", PngFilter::Up},
                   {"average", PngFilter::Average},
                   {"paeth", PngFilter::Paeth}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.name);
        expect_same_words(decode_image(test::encode_png_rgba(width, height, pixels, f.filter)), reference);
    }

    SCOPED_TRACE("image data in three chunks, with an ancillary chunk before them");
    std::vector<test::PngChunk> chunks;
    for (const test::PngChunk& chunk : test::png_chunks(test::encode_png_rgba(width, height, pixels))) {
        if (chunk.type != "IDAT") {
            chunks.push_back(chunk);
            continue;
        }
        chunks.push_back({"tEXt", {'a', 0, 'b'}});
        const size_t third = chunk.data.size() / 3;
        for (size_t from = 0; from < chunk.data.size(); from += third) {
            const size_t to = std::min(chunk.data.size(), from + third);
            chunks.push_back({"IDAT", {chunk.data.begin() + from, chunk.data.begin() + to}});
        }
    }
    expect_same_words(decode_image(test::png_file(chunks)), reference);
}

// Only the 8-bit RGBA picture goes to the program's own decoder; one of
// 16 bits a sample, which other editors write, is libspng's.
TEST(ImageDecoderPng, SixteenBitsASampleGiveWhatTheirEightBitTwinGives) {
    constexpr int width = 13, height = 7;
    const std::vector<Rgba> pixels = varied_pixels(width, height);
    expect_same_words(decode_image(test::encode_png_rgba16(width, height, pixels)),
                      decode_image(test::encode_png_rgba(width, height, pixels)));
}

TEST(ImageDecoderPng, PaletteTransparencyIsApplied) {
    const std::vector<Rgba> palette = {{255, 0, 0, 0}, {0, 0, 255, 128}, {0, 200, 0, 255}};
    const Bitmap bmp = decode_image(test::encode_png_palette(palette, {2, 1, 0}));
    ASSERT_EQ(bmp.width, 3);
    EXPECT_EQ(hex(bmp.at(0, 0)), hex(0xFF00C800));
    EXPECT_EQ(hex(bmp.at(1, 0)), hex(0x80000080));
    EXPECT_EQ(hex(bmp.at(2, 0)), hex(0x00000000));
}

// Solid pictures survive JPEG within a few levels; a swapped channel order
// or a missing alpha byte is far outside that.
TEST(ImageDecoderJpeg, ColoursWithinToleranceAndOpaque) {
    struct Case {
        const char* name;
        Rgba colour;
        test::JpegKind kind;
    };
    const Case cases[] = {
        {"grey", {128, 128, 128, 255}, test::JpegKind::Colour444},
        {"white", {255, 255, 255, 255}, test::JpegKind::Colour420},
        {"black", {0, 0, 0, 255}, test::JpegKind::Colour420},
        {"red", {200, 30, 40, 255}, test::JpegKind::Colour444},
        {"green", {40, 180, 60, 255}, test::JpegKind::Colour420},
        {"blue", {20, 40, 220, 255}, test::JpegKind::Colour444},
        {"greyscale file", {90, 90, 90, 255}, test::JpegKind::Grey},
    };
    constexpr int w = 17, h = 9;  // not a whole number of blocks
    constexpr int tolerance = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bmp = decode_image(test::encode_jpeg(w, h, std::vector<Rgba>(w * h, c.colour), c.kind));
        ASSERT_EQ(bmp.width, w);
        ASSERT_EQ(bmp.height, h);
        for (const uint32_t px : bmp.pixels) {
            ASSERT_EQ(px >> 24, 0xFFu) << hex(px);
            ASSERT_NEAR(static_cast<int>((px >> 16) & 0xFF), c.colour.r, tolerance) << hex(px);
            ASSERT_NEAR(static_cast<int>((px >> 8) & 0xFF), c.colour.g, tolerance) << hex(px);
            ASSERT_NEAR(static_cast<int>(px & 0xFF), c.colour.b, tolerance) << hex(px);
        }
    }
}

TEST(ImageDecoderJpeg, KeepsPixelPositions) {
    // Left half red, right half blue, top and bottom alike: a transposed or
    // mirrored decode puts the colours on the wrong side.
    constexpr int w = 32, h = 16;
    std::vector<Rgba> pixels(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[y * w + x] =
                y < h / 2 ? (x < w / 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}) : Rgba{0, 255, 0, 255};
        }
    }
    const Bitmap bmp = decode_image(test::encode_jpeg(w, h, pixels, test::JpegKind::Colour444));
    auto dominant = [&](int x, int y) {
        const uint32_t px = bmp.at(x, y);
        const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        return r > 200 && g < 50 && b < 50   ? 'r'
               : g > 200 && r < 50 && b < 50 ? 'g'
               : b > 200 && r < 50 && g < 50 ? 'b'
                                             : '?';
    };
    EXPECT_EQ(dominant(3, 3), 'r');
    EXPECT_EQ(dominant(28, 3), 'b');
    EXPECT_EQ(dominant(3, 12), 'g');
    EXPECT_EQ(dominant(28, 12), 'g');
}

TEST(ImageDecoder, RejectsWhatItCannotReadWithAClearMessage) {
    const std::vector<uint8_t> png = test::encode_png_rgba(4, 4, std::vector<Rgba>(16, Rgba{9, 8, 7, 255}));
    std::vector<Rgba> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 29), 255};
    }
    const std::vector<uint8_t> jpeg = test::encode_jpeg(64, 64, noise, test::JpegKind::Colour420);

    std::vector<uint8_t> png_bad_crc = png;
    png_bad_crc[png_bad_crc.size() - 20] ^= 0x55;  // inside the IDAT chunk
    std::vector<uint8_t> jpeg_bad_marker = jpeg;
    jpeg_bad_marker[3] = 0x01;  // the segment after SOI is no marker
    const auto half = [](const std::vector<uint8_t>& v) {
        return std::vector<uint8_t>(v.begin(), v.begin() + v.size() / 2);
    };
    // The PNG's chunks edited, each given a right checksum again.
    const auto edited = [&png](auto edit) {
        std::vector<test::PngChunk> chunks = test::png_chunks(png);
        edit(chunks);
        return test::png_file(chunks);
    };
    const auto idat = [](std::vector<test::PngChunk>& chunks) {
        return std::ranges::find(chunks, "IDAT", &test::PngChunk::type);
    };

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* mentions;
    };
    const Case cases[] = {
        {"empty", {}, "neither PNG nor JPEG"},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "neither PNG nor JPEG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither PNG nor JPEG"},
        {"PNG signature only", {png.begin(), png.begin() + 8}, "PNG"},
        {"PNG truncated", half(png), "PNG"},
        {"PNG with a bad checksum", png_bad_crc, "PNG"},
        {"PNG with an unknown critical chunk", edited([&](auto& chunks) {
             chunks.insert(idat(chunks), {"ZZZZ", {1, 2}});
         }),
         "unknown critical chunk ZZZZ"},
        {"PNG whose image data another chunk splits", edited([&](auto& chunks) {
             auto data = idat(chunks);
             const test::PngChunk second{"IDAT", {data->data.begin() + 4, data->data.end()}};
             data->data.resize(4);
             chunks.insert(chunks.insert(data + 1, {"tEXt", {'a', 0, 'b'}}) + 1, second);
         }),
         "split"},
        {"PNG whose header claims a row more than its data holds",
         edited([](auto& chunks) { chunks.front().data[7] += 1; }), "exactly"},
        {"PNG without its end", edited([](auto& chunks) { chunks.pop_back(); }), "IEND"},
        // 20000 x 20000: refused on its data's size, before 1.6 GB are set
        // aside for the inflating.
        {"PNG whose damaged header claims a huge picture", edited([](auto& chunks) {
             for (const int at : {0, 4}) {
                 chunks.front().data[at + 2] = 0x4E;
                 chunks.front().data[at + 3] = 0x20;
             }
         }),
         "too little image data"},
        {"JPEG start only", {0xFF, 0xD8, 0xFF}, "JPEG"},
        {"JPEG truncated", half(jpeg), "JPEG"},
        {"JPEG with a broken marker", jpeg_bad_marker, "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decode_image(c.data);
            ADD_FAILURE() << "decoded without complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ImageDecoder, ReducesAJpegByTheLargestPowerOfTwoThatStillCoversTheWantedSize) {
    const auto jpeg =
        test::encode_jpeg(64, 48, std::vector<Rgba>(64 * 48, Rgba{200, 40, 40, 255}), test::JpegKind::Colour444);
    const struct {
        Size at_least;
        Size decoded;
    } cases[] = {
        {{0, 0}, {64, 48}},    // the full size asked for
        {{30, 20}, {32, 24}},  // 1/2: 3/8 would be 24 x 18
        {{30, 25}, {64, 48}},  // the height decides: 5/8 would cover, but only halves are fast
        {{16, 12}, {16, 12}},  // 1/4
        {{8, 6}, {8, 6}},      // 1/8
        {{48, 36}, {64, 48}},  // 3/4 would fit exactly, but is slower than the full size
        {{65, 10}, {64, 48}},  // larger than stored: never enlarged
    };
    for (const auto& c : cases) {
        const Bitmap bmp = decode_image(jpeg, c.at_least);
        EXPECT_EQ((Size{bmp.width, bmp.height}), c.decoded) << c.at_least.w << "x" << c.at_least.h;
        EXPECT_EQ(bmp.at(bmp.width / 2, bmp.height / 2) >> 24, 0xFFu);
    }
    const Bitmap png = decode_image(test::encode_png_rgba(3, 2, std::vector<Rgba>(6, Rgba{1, 2, 3, 255})), {1, 1});
    EXPECT_EQ((Size{png.width, png.height}), (Size{3, 2}));  // a PNG always comes whole
}

TEST(ImageDecoder, ReadsTheStoredSizeFromTheHeader) {
    EXPECT_EQ(image_size(test::encode_jpeg(40, 24, std::vector<Rgba>(40 * 24), test::JpegKind::Colour444)),
              (Size{40, 24}));
    EXPECT_EQ(image_size(test::encode_png_rgba(3, 2, std::vector<Rgba>(6))), (Size{3, 2}));
    const std::vector<uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_THROW(image_size(junk), std::runtime_error);
}

}  // namespace
}  // namespace platform
