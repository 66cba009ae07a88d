// Reading and decoding the committed asset files for the checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace asset_test {

std::string asset_path(const std::string& name);
std::vector<uint8_t> read_file(const std::string& name);

// An unsigned little-endian number of 1, 2 or 4 bytes at `at`.
uint32_t read_le(const std::vector<uint8_t>& data, size_t at, int bytes);

// A field of a binary header and the value it must hold.
struct HeaderField {
    const char* name;
    size_t at;
    int bytes;
    uint32_t expected;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// A decoded picture, 8-bit RGBA, rows top to bottom. JPEGs come back opaque.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct PngHeader {
    uint32_t width, height;
    uint8_t bit_depth, colour_type;
};
PngHeader png_header(const std::vector<uint8_t>& file);
Picture decode_png(const std::vector<uint8_t>& file);

struct JpegFrame {
    uint8_t sof;  // 0xC0 baseline, 0xC2 progressive, ...
    int width, height;
    int components;
    std::vector<uint8_t> sampling;  // one byte per component: H << 4 | V
};
JpegFrame jpeg_frame(const std::vector<uint8_t>& file);
int jpeg_subsampling(const std::vector<uint8_t>& file);  // a TJSAMP_* value
Picture decode_jpeg(const std::vector<uint8_t>& file);

// Hue in degrees 0..360, saturation and value 0..1.
struct Hsv {
    double h, s, v;
};
Hsv to_hsv(double r, double g, double b);
double hue_distance(double a, double b);

// Average colour of the opaque pixels of a square around (cx, cy).
Hsv mean_hsv(const Picture& pic, int cx, int cy, int half);

}  // namespace asset_test
