// PNG via libspng, JPEG via TurboJPEG; see image_decoder.h.
#include "platform/decode/image_decoder.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

constexpr uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t jpeg_signature[] = {0xFF, 0xD8, 0xFF};

// Neither library reads a picture larger than this; it also keeps
// width * height * 4 far from overflowing.
constexpr uint32_t max_side = 1u << 15;

bool starts_with(std::span<const uint8_t> data, std::span<const uint8_t> prefix) {
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

// round(c * a / 255) for 8-bit c and a, without a division.
inline uint32_t premultiply_channel(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

Bitmap allocate(uint32_t width, uint32_t height, const char* format) {
    if (width == 0 || height == 0 || width > max_side || height > max_side) {
        throw std::runtime_error(std::string(format) + " image has unsupported dimensions " +
                                 std::to_string(width) + "x" + std::to_string(height));
    }
    return Bitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), Bitmap::Unset{});
}

Bitmap decode_png(std::span<const uint8_t> encoded) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) {
        throw std::runtime_error("PNG decoder could not be created");
    }
    auto check = [](int rc) {
        if (rc != 0) {
            throw std::runtime_error(std::string("PNG image cannot be decoded: ") + spng_strerror(rc));
        }
    };
    check(spng_set_png_buffer(ctx.get(), encoded.data(), encoded.size()));
    spng_ihdr ihdr{};
    check(spng_get_ihdr(ctx.get(), &ihdr));
    Bitmap bitmap = allocate(ihdr.width, ihdr.height, "PNG");

    // RGBA8 bytes land in the bitmap's own storage and are rewritten in place
    // as premultiplied 0xAARRGGBB words, so no second buffer is needed.
    const size_t bytes = bitmap.pixels.size() * sizeof(uint32_t);
    size_t needed = 0;
    check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &needed));
    if (needed != bytes) {
        throw std::runtime_error("PNG image cannot be decoded: unexpected decoded size");
    }
    check(spng_decode_image(ctx.get(), bitmap.pixels.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));

    for (uint32_t& px : bitmap.pixels) {
        uint8_t rgba[4];
        std::memcpy(rgba, &px, sizeof rgba);
        const uint32_t a = rgba[3];
        uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
        if (a != 255) {
            r = premultiply_channel(r, a);
            g = premultiply_channel(g, a);
            b = premultiply_channel(b, a);
        }
        px = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return bitmap;
}

using Decompressor = std::unique_ptr<void, decltype(&tjDestroy)>;

struct JpegHeader {
    Decompressor tj{nullptr, &tjDestroy};
    unsigned long size = 0;
    int width = 0;
    int height = 0;
};

[[noreturn]] void jpeg_failed(void* tj) {
    throw std::runtime_error(std::string("JPEG image cannot be decoded: ") + tjGetErrorStr2(tj));
}

JpegHeader read_jpeg_header(std::span<const uint8_t> encoded) {
    JpegHeader header;
    header.tj.reset(tjInitDecompress());
    if (!header.tj) {
        throw std::runtime_error(std::string("JPEG decoder could not be created: ") + tjGetErrorStr2(nullptr));
    }
    if (encoded.size() > std::numeric_limits<unsigned long>::max()) {
        throw std::runtime_error("JPEG image is too large");
    }
    header.size = static_cast<unsigned long>(encoded.size());
    int subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(header.tj.get(), encoded.data(), header.size, &header.width, &header.height, &subsamp,
                            &colorspace) != 0) {
        jpeg_failed(header.tj.get());
    }
    return header;
}

// The smallest of TurboJPEG's reductions of `full` by a power of two (1/2,
// 1/4, 1/8) that still covers `at_least`; the full size when `at_least` is
// empty. Only these have fast inverse DCTs: the other eighths (3/4 and so
// on) decode the 3000 x 2000 background in twice the time of the full size.
Size reduced_size(Size full, Size at_least) {
    Size best = full;
    if (at_least.w <= 0 || at_least.h <= 0) {
        return best;  // the full size was asked for
    }
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num != 1 || !std::has_single_bit(static_cast<unsigned>(f.denom))) {
            continue;  // never enlarged here (the scaler does that better), and no slow eighths
        }
        const Size scaled{TJSCALED(full.w, f), TJSCALED(full.h, f)};
        if (scaled.w >= at_least.w && scaled.h >= at_least.h && scaled.w * int64_t{scaled.h} < best.w * int64_t{best.h}) {
            best = scaled;
        }
    }
    return best;
}

Bitmap decode_jpeg(std::span<const uint8_t> encoded, Size at_least) {
    const JpegHeader header = read_jpeg_header(encoded);
    const Size size = reduced_size({header.width, header.height}, at_least);
    Bitmap bitmap = allocate(static_cast<uint32_t>(std::max(size.w, 0)), static_cast<uint32_t>(std::max(size.h, 0)),
                             "JPEG");

    // BGRA in memory is 0xAARRGGBB on a little-endian machine, and TurboJPEG
    // fills the alpha byte with 255, so the decoder writes final pixels.
    // A warning (a truncated file, for instance) stops the decode: a picture
    // with a grey tail is a broken asset and must be reported, not shown.
    // The accurate DCT is kept: on the 3000x2000 background the fast one
    // saves under 1 ms of 11 and is off by up to 6 levels, which shows as
    // banding in smooth skies. Asking for a reduced width and height makes
    // TurboJPEG scale in the DCT domain, which is faster than decoding all.
    static_assert(std::endian::native == std::endian::little, "TJPF_BGRA matches 0xAARRGGBB on little-endian only");
    const int flags = TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING;
    if (tjDecompress2(header.tj.get(), encoded.data(), header.size, reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                      size.w, size.w * 4, size.h, TJPF_BGRA, flags) != 0) {
        jpeg_failed(header.tj.get());
    }
    return bitmap;
}

Size png_size(std::span<const uint8_t> encoded) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr ihdr{};
    if (!ctx || spng_set_png_buffer(ctx.get(), encoded.data(), encoded.size()) != 0 ||
        spng_get_ihdr(ctx.get(), &ihdr) != 0 || ihdr.width > max_side || ihdr.height > max_side) {
        throw std::runtime_error("PNG image cannot be decoded: unreadable header");
    }
    return {static_cast<int32_t>(ihdr.width), static_cast<int32_t>(ihdr.height)};
}

[[noreturn]] void unknown_format(std::span<const uint8_t> encoded) {
    throw std::runtime_error("image is neither PNG nor JPEG (" + std::to_string(encoded.size()) + " bytes)");
}

}  // namespace

Bitmap decode_image(std::span<const uint8_t> encoded, Size at_least) {
    if (starts_with(encoded, png_signature)) {
        return decode_png(encoded);
    }
    if (starts_with(encoded, jpeg_signature)) {
        return decode_jpeg(encoded, at_least);
    }
    unknown_format(encoded);
}

Size image_size(std::span<const uint8_t> encoded) {
    if (starts_with(encoded, png_signature)) {
        return png_size(encoded);
    }
    if (starts_with(encoded, jpeg_signature)) {
        const JpegHeader header = read_jpeg_header(encoded);
        return {header.width, header.height};
    }
    unknown_format(encoded);
}

}  // namespace platform
