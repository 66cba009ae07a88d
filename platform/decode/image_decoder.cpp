// PNG via libspng, JPEG via libjpeg-turbo, a row at a time; see image_decoder.h.
#include "platform/decode/image_decoder.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>

#include <jpeglib.h>
#include <spng.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/decode/decode_ahead.h"
#include "platform/decode/png_rgba.h"
#include "platform/decode/premultiply.h"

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

Size checked_size(uint32_t width, uint32_t height, const char* format) {
    if (width == 0 || height == 0 || width > max_side || height > max_side) {
        throw std::runtime_error(std::string(format) + " image has unsupported dimensions " + std::to_string(width) +
                                 "x" + std::to_string(height));
    }
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// --- PNG ----------------------------------------------------------------------

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

void check_png(int rc) {
    if (rc != 0) {
        throw std::runtime_error(std::string("PNG image cannot be decoded: ") + spng_strerror(rc));
    }
}

PngContext open_png(std::span<const uint8_t> encoded, spng_ihdr& ihdr) {
    PngContext ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) {
        throw std::runtime_error("PNG decoder could not be created");
    }
    check_png(spng_set_png_buffer(ctx.get(), encoded.data(), encoded.size()));
    check_png(spng_get_ihdr(ctx.get(), &ihdr));
    return ctx;
}

void decode_png_rows(std::span<const uint8_t> encoded, RowSink& sink) {
    spng_ihdr ihdr{};
    const PngContext ctx = open_png(encoded, ihdr);
    const Size size = checked_size(ihdr.width, ihdr.height, "PNG");
    const size_t row_bytes = static_cast<size_t>(size.w) * sizeof(uint32_t);
    size_t needed = 0;
    check_png(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &needed));
    if (needed != row_bytes * static_cast<size_t>(size.h)) {
        throw std::runtime_error("PNG image cannot be decoded: unexpected decoded size");
    }
    if (is_png_rgba(ihdr.bit_depth, ihdr.color_type, ihdr.interlace_method)) {
        decode_png_rgba(encoded, size, sink);
        return;
    }
    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // Interlaced rows come in seven passes: the whole picture is needed
        // before the first row is complete.
        Bitmap whole(size.w, size.h, Bitmap::Unset{});
        check_png(spng_decode_image(ctx.get(), whole.pixels.data(), needed, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
        premultiply_rgba(whole.pixels.data(), whole.pixels.size());
        send_rows(whole, sink);
        return;
    }
    check_png(spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE));
    sink.begin(size);
    for (int32_t y = 0; y < size.h; ++y) {
        uint32_t* row = sink.next_row();
        const int rc = spng_decode_row(ctx.get(), row, row_bytes);
        // The last row reports the end of the image.
        check_png(rc == SPNG_EOI && y == size.h - 1 ? 0 : rc);
        premultiply_rgba(row, static_cast<size_t>(size.w));
        sink.row_written();
    }
}

// --- JPEG ---------------------------------------------------------------------

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back to the reading function, which throws from there. Only
// libjpeg's own C frames lie in between, so nothing is skipped that would
// need cleaning up.
struct JpegReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    char message[JMSG_LENGTH_MAX] = {};

    JpegReader() {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = &fail;
        errors.emit_message = &warn;
        info.client_data = this;  // kept by jpeg_create_decompress
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }  // nothing to free before creation
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    [[noreturn]] static void fail(j_common_ptr common) {
        auto* self = static_cast<JpegReader*>(common->client_data);
        (*common->err->format_message)(common, self->message);
        std::longjmp(self->failed, 1);
    }
    // A warning (a truncated file, corrupt data) stops the decode too: a
    // picture with a grey tail is a broken asset and must be reported, not
    // shown. Trace messages (level above 0) are dropped.
    static void warn(j_common_ptr common, int level) {
        if (level < 0) {
            fail(common);
        }
    }
};

// The largest reduction by a power of two (1/2, 1/4, 1/8) that still covers
// `at_least`; none when `at_least` is empty. Only these have fast inverse
// DCTs: the other eighths (3/4 and so on) decode the 3000 x 2000 background
// in twice the time of the full size.
unsigned reduction(Size full, Size at_least) {
    if (at_least.w <= 0 || at_least.h <= 0) {
        return 1;  // the full size was asked for
    }
    const auto reduced = [](int32_t side, int32_t denom) { return (side + denom - 1) / denom; };
    for (int32_t denom = 8; denom > 1; denom /= 2) {
        if (reduced(full.w, denom) >= at_least.w && reduced(full.h, denom) >= at_least.h) {
            return static_cast<unsigned>(denom);
        }
    }
    return 1;  // never enlarged here: the scaler does that better
}

// Reads the header and returns the stored size; with a sink, also decodes
// the picture into it.
Size read_jpeg(std::span<const uint8_t> encoded, Size at_least, RowSink* sink) {
    JpegReader reader;
    if (setjmp(reader.failed)) {
        throw std::runtime_error(std::string("JPEG image cannot be decoded: ") + reader.message);
    }
    jpeg_decompress_struct& info = reader.info;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, encoded.data(), static_cast<unsigned long>(encoded.size()));
    jpeg_read_header(&info, TRUE);
    const Size stored = checked_size(info.image_width, info.image_height, "JPEG");
    if (!sink) {
        return stored;
    }
    // BGRA in memory is 0xAARRGGBB on a little-endian machine, with the
    // alpha byte 255, so the decoder writes final pixels. A reduced size is
    // scaled in the DCT domain, which is faster than decoding all. The
    // accurate DCT is kept: the fast one saves next to nothing and is off by
    // enough to show as banding in smooth skies (figures in the README).
    static_assert(std::endian::native == std::endian::little, "JCS_EXT_BGRA matches 0xAARRGGBB on little-endian only");
    info.scale_num = 1;
    info.scale_denom = reduction(stored, at_least);
    info.out_color_space = JCS_EXT_BGRA;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    sink->begin(checked_size(info.output_width, info.output_height, "JPEG"));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(sink->next_row());
        jpeg_read_scanlines(&info, &row, 1);
        sink->row_written();
    }
    jpeg_finish_decompress(&info);
    return stored;
}

// --- either -------------------------------------------------------------------

// Collects the rows into one bitmap.
class BitmapSink : public RowSink {
public:
    void begin(Size size) override { bitmap_ = Bitmap(size.w, size.h, Bitmap::Unset{}); }
    uint32_t* next_row() override { return bitmap_.row(written_); }
    void row_written() override { ++written_; }
    Bitmap take() { return std::move(bitmap_); }

private:
    Bitmap bitmap_;
    int32_t written_ = 0;
};

[[noreturn]] void unknown_format(std::span<const uint8_t> encoded) {
    throw std::runtime_error("image is neither PNG nor JPEG (" + std::to_string(encoded.size()) + " bytes)");
}

// From this size on a picture is decoded on a thread of its own while the
// caller takes its rows: the flower (2.3 million pixels) and the meadow (6
// million) are; a bug (81,000) would spend more on starting the thread than
// it could gain.
constexpr int64_t kDecodedAheadPixels = int64_t{1} << 20;

void decode_here(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) {
    if (starts_with(encoded, png_signature)) {
        decode_png_rows(encoded, sink);
    } else if (starts_with(encoded, jpeg_signature)) {
        read_jpeg(encoded, at_least, &sink);
    } else {
        unknown_format(encoded);
    }
}

}  // namespace

void decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) {
    const Size stored = image_size(encoded);
    if (int64_t{stored.w} * stored.h >= kDecodedAheadPixels) {
        decode_ahead([&](RowSink& rows) { decode_here(encoded, at_least, rows); }, sink);
    } else {
        decode_here(encoded, at_least, sink);
    }
}

Bitmap decode_image(std::span<const uint8_t> encoded, Size at_least) {
    BitmapSink sink;
    decode_image_rows(encoded, at_least, sink);
    return sink.take();
}

Size image_size(std::span<const uint8_t> encoded) {
    if (starts_with(encoded, png_signature)) {
        spng_ihdr ihdr{};
        open_png(encoded, ihdr);
        return checked_size(ihdr.width, ihdr.height, "PNG");
    }
    if (starts_with(encoded, jpeg_signature)) {
        return read_jpeg(encoded, {}, nullptr);
    }
    unknown_format(encoded);
}

}  // namespace platform
