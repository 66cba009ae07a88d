// Small PNG and JPEG files made in memory with the same libraries' encoders,
// so the decoder tests need no binary fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::test {

struct Rgba {
    uint8_t r, g, b, a;
};

// A truecolour PNG with alpha, pixels row after row; stored in Adam7's seven
// passes when `interlaced`.
std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<Rgba>& pixels, bool interlaced = false);

// The same at 16 bits a sample, each sample v stored as v * 257, so that
// taken down to 8 bits it is v again.
std::vector<uint8_t> encode_png_rgba16(int width, int height, const std::vector<Rgba>& pixels);

// The row filters a PNG encoder may choose from.
enum class PngFilter { None, Sub, Up, Average, Paeth };

// The same, every row stored with `filter` (the first one's "above" is zeros).
std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<Rgba>& pixels, PngFilter filter);

// A PNG file's chunks, to build damaged or unusual files from sound ones.
struct PngChunk {
    std::string type;  // four letters
    std::vector<uint8_t> data;
};
std::vector<PngChunk> png_chunks(const std::vector<uint8_t>& png);
// Signature, then each chunk with its length and a checksum computed anew.
std::vector<uint8_t> png_file(const std::vector<PngChunk>& chunks);

// A palette PNG whose tRNS chunk gives each palette entry its alpha; the
// image is one row of the given palette indices.
std::vector<uint8_t> encode_png_palette(const std::vector<Rgba>& palette, const std::vector<uint8_t>& indices);

enum class JpegKind { Colour444, Colour420, Grey };

// A JPEG at quality 95 from RGB pixels (alpha ignored); Grey stores luminance only.
std::vector<uint8_t> encode_jpeg(int width, int height, const std::vector<Rgba>& pixels, JpegKind kind,
                                 int quality = 95);

}  // namespace platform::test
