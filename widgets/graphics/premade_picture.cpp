/*
 * Packs a picture already at its final size into bytes and unpacks it again, so that loading is a
 * plain copy without decoding or scaling. A 12-byte header (mark, width, height) precedes the raw
 * pixels; the decoder returns nothing unless header and length match the requested size exactly.
 */
#include "widgets/graphics/premade_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "widgets/graphics/scaler.h"

namespace widgets {

namespace {

// The pixels are copied as the machine holds them.
static_assert(std::endian::native == std::endian::little, "premade pictures are stored little-endian");

constexpr char kMagic[4] = {'K', 'P', 'M', '1'};
constexpr size_t kHeaderBytes = 12;

void put_word(std::vector<uint8_t>& out, uint32_t value) {
    // Lowest byte first, the order word_at reads back: 640 (0x280) is stored as 80 02 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

uint32_t word_at(std::span<const uint8_t> bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

}  // namespace

std::string premade_resource_name(std::string_view picture, platform::Size size) {
    // A picture "meadow" at 640 by 480 is named "meadow@640x480".
    return std::string(picture) + "@" + std::to_string(size.w) + "x" + std::to_string(size.h);
}

platform::Bitmap scale_decoded(platform::Size size, const std::function<void(platform::RowSink&)>& decode) {
    RowScaler scaler(size.w, size.h);
    // The decoder pushes its rows into the scaler, so the result can be taken only after it
    // returns.
    decode(scaler);
    return scaler.take();
}

std::vector<uint8_t> encode_premade_picture(const platform::Bitmap& picture) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put_word(out, static_cast<uint32_t>(picture.width));
    put_word(out, static_cast<uint32_t>(picture.height));
    const auto* pixels = reinterpret_cast<const uint8_t*>(picture.pixels.data());
    out.insert(out.end(), pixels, pixels + picture.pixels.size() * sizeof(uint32_t));
    return out;
}

std::optional<platform::Bitmap> decode_premade_picture(std::span<const uint8_t> bytes, platform::Size size) {
    // Negative sides count as zero instead of turning into huge unsigned numbers.
    const size_t pixel_count = static_cast<size_t>(std::max(size.w, 0)) * static_cast<size_t>(std::max(size.h, 0));
    // The length is tested first, which keeps the header reads after it in range. A 2 by 3 picture
    // takes 12 + 6 * 4 = 36 bytes.
    if (bytes.size() != kHeaderBytes + pixel_count * sizeof(uint32_t) ||
        !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()) ||
        word_at(bytes, 4) != static_cast<uint32_t>(size.w) || word_at(bytes, 8) != static_cast<uint32_t>(size.h)) {
        return std::nullopt;
    }
    platform::Bitmap picture(size.w, size.h, platform::Bitmap::Unset{});
    std::memcpy(picture.pixels.data(), bytes.data() + kHeaderBytes, pixel_count * sizeof(uint32_t));
    return picture;
}

}  // namespace widgets
