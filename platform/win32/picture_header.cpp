// See picture_header.h.
#include "platform/win32/picture_header.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// As the decoders allow.
constexpr uint32_t max_side = 1u << 15;

constexpr uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t jpeg_signature[] = {0xFF, 0xD8, 0xFF};

bool starts_with(std::span<const uint8_t> bytes, std::span<const uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

uint32_t big_endian(std::span<const uint8_t> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

std::runtime_error unreadable(const std::string& why) {
    return std::runtime_error("cannot read the picture's size: " + why);
}

Size checked(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > max_side || height > max_side) {
        throw unreadable("unsupported size " + std::to_string(width) + " x " + std::to_string(height));
    }
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

Size png_size(std::span<const uint8_t> png) {
    // After the signature: the header chunk's length and type, then the
    // width and the height.
    static constexpr uint8_t header_type[] = {'I', 'H', 'D', 'R'};
    if (png.size() < 24 || !starts_with(png.subspan(12), header_type)) {
        throw unreadable("the PNG's header chunk is missing");
    }
    return checked(big_endian(png, 16, 4), big_endian(png, 20, 4));
}

// The markers of frame headers: 0xC0 to 0xCF but for the Huffman tables
// (0xC4), a reserved one (0xC8) and the arithmetic coding conditions (0xCC).
bool is_frame_header(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Size jpeg_size(std::span<const uint8_t> jpeg) {
    size_t at = 2;  // after the start-of-image marker
    for (;;) {
        // A marker: 0xFF, as many fill bytes 0xFF as the writer liked, its code.
        if (at >= jpeg.size() || jpeg[at] != 0xFF) {
            throw unreadable("the JPEG ends or breaks off before its frame header");
        }
        while (at < jpeg.size() && jpeg[at] == 0xFF) {
            ++at;
        }
        if (at >= jpeg.size()) {
            throw unreadable("the JPEG ends before its frame header");
        }
        const uint8_t marker = jpeg[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD9 || marker == 0xDA) {
            throw unreadable("the JPEG has no frame header before its image data");
        }
        // A segment: its length (itself included), then its contents; a
        // frame header's begin with the precision, the height and the width.
        if (at + 2 > jpeg.size()) {
            throw unreadable("the JPEG ends before its frame header");
        }
        const uint32_t length = big_endian(jpeg, at, 2);
        if (is_frame_header(marker)) {
            if (length < 7 || at + 7 > jpeg.size()) {
                throw unreadable("the JPEG's frame header is cut short");
            }
            return checked(big_endian(jpeg, at + 5, 2), big_endian(jpeg, at + 3, 2));
        }
        if (length < 2) {
            throw unreadable("the JPEG has a segment shorter than its length field");
        }
        at += length;
    }
}

}  // namespace

bool is_png_or_jpeg(std::span<const uint8_t> encoded) {
    return starts_with(encoded, png_signature) || starts_with(encoded, jpeg_signature);
}

Size picture_header_size(std::span<const uint8_t> encoded) {
    if (starts_with(encoded, png_signature)) {
        return png_size(encoded);
    }
    if (starts_with(encoded, jpeg_signature)) {
        return jpeg_size(encoded);
    }
    throw std::runtime_error("image is neither PNG nor JPEG (" + std::to_string(encoded.size()) + " bytes)");
}

}  // namespace platform
