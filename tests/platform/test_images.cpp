// Fixture encoders for the decoder tests: libspng and TurboJPEG.
#include "test_images.h"

#include <spng.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::test {

namespace {

using SpngCtx = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// Turns a non-zero libspng code into an exception, so a fixture that can't be encoded fails where
// it is made and not later in the decoder under test.
void check_spng(int rc) {
    if (rc != 0) {
        throw std::runtime_error(std::string("spng encoder: ") + spng_strerror(rc));
    }
}

// Returns a context with its header set but no pixels yet. Options and extra chunks such as a
// filter choice or palette go in between this call and finish_png, which writes the whole file.
SpngCtx png_encoder(uint32_t width, uint32_t height, uint8_t colour_type, bool interlaced = false,
                    uint8_t bit_depth = 8) {
    SpngCtx ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    // Without this option the encoder has no memory buffer for finish_png to collect.
    check_spng(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    // Zeroing the struct leaves the compression and filter methods at 0, the one value PNG defines
    // for each.
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = bit_depth;
    ihdr.color_type = colour_type;
    ihdr.interlace_method = interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
    check_spng(spng_set_ihdr(ctx.get(), &ihdr));
    return ctx;
}

// `data` must hold exactly the image the header describes, rows packed without padding, since
// libspng compares `size` with it and any mismatch ends in a throw.
std::vector<uint8_t> finish_png(spng_ctx* ctx, const void* data, size_t size) {
    check_spng(spng_encode_image(ctx, data, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
    size_t length = 0;
    int error = 0;
    // libspng hands this malloc'ed buffer over to the caller, hence std::free. The error is
    // checked before the copy, because on failure the pointer is null.
    std::unique_ptr<uint8_t, decltype(&std::free)> buffer(
        static_cast<uint8_t*>(spng_get_png_buffer(ctx, &length, &error)), &std::free);
    check_spng(error);
    return {buffer.get(), buffer.get() + length};
}

}  // namespace

std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<Rgba>& pixels, bool interlaced) {
    SpngCtx ctx = png_encoder(width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, interlaced);
    return finish_png(ctx.get(), pixels.data(), pixels.size() * sizeof(Rgba));
}

std::vector<uint8_t> encode_png_rgba16(int width, int height, const std::vector<Rgba>& pixels) {
    SpngCtx ctx = png_encoder(width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, false, 16);
    // Each sample v as v * 257, big-endian as PNG stores it: both bytes v.
    std::vector<uint8_t> samples;
    for (const Rgba& p : pixels) {
        // A sample of 0xAB becomes 0xAB 0xAB, so the pair reads the same in either byte order.
        for (const uint8_t v : {p.r, p.g, p.b, p.a}) {
            samples.push_back(v);
            samples.push_back(v);
        }
    }
    return finish_png(ctx.get(), samples.data(), samples.size());
}

std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<Rgba>& pixels, PngFilter filter) {
    // Indexed by PngFilter, so the order must follow that enum: Average is 3 and picks the AVG
    // entry.
    static constexpr int choices[] = {SPNG_FILTER_CHOICE_NONE, SPNG_FILTER_CHOICE_SUB, SPNG_FILTER_CHOICE_UP,
                                      SPNG_FILTER_CHOICE_AVG, SPNG_FILTER_CHOICE_PAETH};
    SpngCtx ctx = png_encoder(width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    // The choice is a set of filters the encoder may pick from; with a single one in it, each row
    // has to use that one.
    check_spng(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, choices[static_cast<int>(filter)]));
    return finish_png(ctx.get(), pixels.data(), pixels.size() * sizeof(Rgba));
}

namespace {

uint32_t big_endian(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void put_big_endian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

}  // namespace

std::vector<PngChunk> png_chunks(const std::vector<uint8_t>& png) {
    std::vector<PngChunk> chunks;
    // Starts past the 8-byte signature. The 12 bytes are length, type and checksum, 4 each, so an
    // IHDR with 13 data bytes at 8 leads to the next chunk at 33. The old checksum is skipped, not
    // kept, as png_file computes its own.
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const uint32_t length = big_endian(&png[pos]);
        const auto data = png.begin() + static_cast<ptrdiff_t>(pos + 8);
        chunks.push_back({std::string(png.begin() + static_cast<ptrdiff_t>(pos + 4), data), {data, data + length}});
        pos += 12 + length;
    }
    return chunks;
}

std::vector<uint8_t> png_file(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const PngChunk& chunk : chunks) {
        put_big_endian(out, static_cast<uint32_t>(chunk.data.size()));
        // An index rather than a pointer, since the inserts below may move the vector's storage.
        // The checksum covers type and data but not the length, so it starts here.
        const size_t typed = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        put_big_endian(out, static_cast<uint32_t>(crc32(0, &out[typed], static_cast<uInt>(out.size() - typed))));
    }
    return out;
}

std::vector<uint8_t> encode_png_palette(const std::vector<Rgba>& palette, const std::vector<uint8_t>& indices) {
    // One row at the default 8 bits a pixel, so each index is one byte and the width is their
    // count.
    SpngCtx ctx = png_encoder(static_cast<uint32_t>(indices.size()), 1, SPNG_COLOR_TYPE_INDEXED);
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = static_cast<uint32_t>(palette.size());
    trns.n_type3_entries = static_cast<uint32_t>(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        plte.entries[i] = {palette[i].r, palette[i].g, palette[i].b, 0};
        trns.type3_alpha[i] = palette[i].a;
    }
    check_spng(spng_set_plte(ctx.get(), &plte));
    // Has to come after the palette: libspng refuses transparency for an indexed image that has no
    // PLTE yet.
    check_spng(spng_set_trns(ctx.get(), &trns));
    return finish_png(ctx.get(), indices.data(), indices.size());
}

std::vector<uint8_t> encode_jpeg(int width, int height, const std::vector<Rgba>& pixels, JpegKind kind, int quality) {
    std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitCompress(), &tjDestroy);
    const int subsampling = kind == JpegKind::Colour444   ? TJSAMP_444
                            : kind == JpegKind::Colour420 ? TJSAMP_420
                                                          : TJSAMP_GRAY;
    // Null and zero let TurboJPEG allocate the output itself, which is why tjFree releases it
    // after the copy.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // RGBX makes the encoder step over each pixel's fourth byte, the alpha, so a row is width * 4
    // bytes apart from the next.
    if (!tj || tjCompress2(tj.get(), reinterpret_cast<const unsigned char*>(pixels.data()), width, width * 4, height,
                           TJPF_RGBX, &jpeg, &size, subsampling, quality, 0) != 0) {
        throw std::runtime_error(std::string("TurboJPEG encoder: ") + tjGetErrorStr2(tj.get()));
    }
    std::vector<uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    return out;
}

}  // namespace platform::test
