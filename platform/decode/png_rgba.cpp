// See png_rgba.h for why this path exists beside libspng.
#include "platform/decode/png_rgba.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decode/premultiply.h"
#include "platform/pixel_allocator.h"

namespace platform {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kPixelBytes = 4;
// Deflate's largest possible ratio of output to input: image data claiming
// more than this is refused before room for it is asked.
constexpr size_t kMaxInflateRatio = 1032;

[[noreturn]] void damaged(const std::string& reason) {
    throw std::runtime_error("PNG image cannot be decoded: " + reason);
}

uint32_t big_endian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The image data of the file: the contents of its IDAT chunks, which must
// follow one another, in order. Every chunk's checksum is checked on the way
// to IEND.
std::vector<std::span<const uint8_t>> image_data(std::span<const uint8_t> encoded) {
    std::vector<std::span<const uint8_t>> parts;
    bool data_ended = false;
    for (size_t pos = kSignatureBytes;;) {
        if (encoded.size() - pos < 12) {
            damaged("the file ends before its IEND chunk");
        }
        const uint32_t length = big_endian(&encoded[pos]);
        if (length > 0x7FFFFFFFu || encoded.size() - pos - 12 < length) {
            damaged("a chunk runs past the end of the file");
        }
        const std::span<const uint8_t> typed = encoded.subspan(pos + 4, 4 + size_t{length});
        if (libdeflate_crc32(0, typed.data(), typed.size()) != big_endian(&encoded[pos + 8 + length])) {
            damaged("a chunk's checksum is wrong");
        }
        const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
        pos += 12 + size_t{length};
        if (type == "IEND") {
            return parts;
        }
        if (type == "IDAT") {
            if (data_ended) {
                damaged("the image data is split by another chunk");
            }
            parts.push_back(typed.subspan(4));
            continue;
        }
        data_ended = !parts.empty();
        // A critical chunk (upper-case first letter) changes how the picture
        // reads; one not known here cannot be skipped.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && type != "IHDR" && type != "PLTE") {
            damaged("unknown critical chunk " + std::string(type));
        }
    }
}

using Inflated = std::vector<uint8_t, PixelAllocator<uint8_t>>;

Inflated inflate(const std::vector<std::span<const uint8_t>>& parts, size_t size) {
    std::vector<uint8_t> joined;
    std::span<const uint8_t> stream = parts.empty() ? std::span<const uint8_t>() : parts.front();
    if (parts.size() > 1) {
        for (const std::span<const uint8_t> part : parts) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
        stream = joined;
    }
    if (size / kMaxInflateRatio > stream.size()) {
        damaged("too little image data for the picture's size");
    }
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor) {
        throw std::bad_alloc();
    }
    Inflated inflated(size);  // every byte written by the inflating
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), inflated.data(), size, nullptr);
    if (result != LIBDEFLATE_SUCCESS) {
        damaged(result == LIBDEFLATE_BAD_DATA ? "the image data is damaged"
                                              : "the image data does not hold exactly the picture");
    }
    return inflated;
}

// Adds the bytes of two words lane by lane, each lane wrapping by itself.
uint32_t add_bytes(uint32_t a, uint32_t b) { return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u); }

uint8_t paeth(uint8_t left, uint8_t above, uint8_t above_left) {
    const int p = left + above - above_left;
    const int to_left = std::abs(p - left);
    const int to_above = std::abs(p - above);
    const int to_above_left = std::abs(p - above_left);
    if (to_left <= to_above && to_left <= to_above_left) {
        return left;
    }
    return to_above <= to_above_left ? above : above_left;
}

// Undoes the row's filter in place; `prior` is the row above, already
// undone (zeros above the first row).
void unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes) {
    switch (filter) {
    case 0: break;
    case 1: {
        // Each pixel adds the one to its left: one word at a time.
        uint32_t left = 0;
        for (size_t i = 0; i < bytes; i += kPixelBytes) {
            uint32_t pixel;
            std::memcpy(&pixel, row + i, kPixelBytes);
            left = add_bytes(pixel, left);
            std::memcpy(row + i, &left, kPixelBytes);
        }
        break;
    }
    case 2:
        for (size_t i = 0; i < bytes; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        }
        break;
    case 3:
        for (size_t i = 0; i < bytes; ++i) {
            const unsigned left = i < kPixelBytes ? 0 : row[i - kPixelBytes];
            row[i] = static_cast<uint8_t>(row[i] + ((left + prior[i]) >> 1));
        }
        break;
    case 4:
        for (size_t i = 0; i < bytes; ++i) {
            const bool first = i < kPixelBytes;
            row[i] = static_cast<uint8_t>(
                row[i] + paeth(first ? 0 : row[i - kPixelBytes], prior[i], first ? 0 : prior[i - kPixelBytes]));
        }
        break;
    default: damaged("a row has unknown filter type " + std::to_string(filter));
    }
}

}  // namespace

bool is_png_rgba(uint8_t bit_depth, uint8_t colour_type, uint8_t interlace) {
    constexpr uint8_t truecolour_with_alpha = 6;
    return bit_depth == 8 && colour_type == truecolour_with_alpha && interlace == 0;
}

void decode_png_rgba(std::span<const uint8_t> encoded, Size size, RowSink& sink) {
    const size_t row_bytes = static_cast<size_t>(size.w) * kPixelBytes;
    const size_t stride = 1 + row_bytes;  // each row opens with its filter type
    Inflated inflated = inflate(image_data(encoded), stride * static_cast<size_t>(size.h));
    const std::vector<uint8_t> zeros(row_bytes, 0);
    const uint8_t* prior = zeros.data();
    sink.begin(size);
    for (int32_t y = 0; y < size.h; ++y) {
        uint8_t* line = inflated.data() + static_cast<size_t>(y) * stride;
        uint8_t* row = line + 1;
        unfilter(line[0], row, prior, row_bytes);
        prior = row;
        uint32_t* out = sink.next_row();
        std::memcpy(out, row, row_bytes);
        premultiply_rgba(out, static_cast<size_t>(size.w));
        sink.row_written();
    }
}

}  // namespace platform
