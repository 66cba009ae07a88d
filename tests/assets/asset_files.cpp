/*
 * Loads asset files whole into memory, then inspects or decodes their bytes and measures colours.
 * The header readers pick fields out of the PNG and JPEG bytes by hand, while pixels come from
 * libspng and TurboJPEG in one RGBA layout, so mean_hsv can sample either kind. A file that cannot
 * be opened or decoded ends in std::runtime_error.
 */
#include "asset_files.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace asset_test {

std::string asset_path(const std::string& name) { return std::string(KRAMPLIKI_ASSET_DIR) + "/" + name; }

std::vector<uint8_t> read_file(const std::string& name) {
    std::ifstream in(asset_path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + asset_path(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
// Widened before shifting: a byte promoted to int could overflow into the sign bit at << 24.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
}  // namespace

PngHeader png_header(const std::vector<uint8_t>& file) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, CRC 4. The
    // reads up to offset 25 below rely on it.
    if (file.size() < 33 || !std::equal(signature, signature + 8, file.begin()) ||
        std::string(file.begin() + 12, file.begin() + 16) != "IHDR")
        throw std::runtime_error("not a PNG");
    return {be32(&file[16]), be32(&file[20]), file[24], file[25]};
}

Picture decode_png(const std::vector<uint8_t>& file) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx)
        throw std::runtime_error("spng_ctx_new");
    Picture pic;
    size_t size = 0;
    spng_ihdr ihdr{};
    int err = spng_set_png_buffer(ctx, file.data(), file.size());
    if (!err)
        err = spng_get_ihdr(ctx, &ihdr);
    if (!err)
        err = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    if (!err) {
        pic.width = static_cast<int>(ihdr.width);
        pic.height = static_cast<int>(ihdr.height);
        pic.pixels.resize(size / 4);
        err = spng_decode_image(ctx, pic.pixels.data(), size, SPNG_FMT_RGBA8, 0);
    }
    // Freed before the error is thrown, so a failed decode leaks no context.
    spng_ctx_free(ctx);
    if (err)
        throw std::runtime_error(std::string("PNG decode: ") + spng_strerror(err));
    return pic;
}

JpegFrame jpeg_frame(const std::vector<uint8_t>& file) {
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8)
        throw std::runtime_error("not a JPEG");
    size_t pos = 2;
    while (pos + 4 <= file.size()) {
        if (file[pos] != 0xFF)
            throw std::runtime_error("JPEG marker expected");
        const uint8_t marker = file[pos + 1];
        const size_t length = size_t(file[pos + 2]) << 8 | file[pos + 3];
        // C4, C8 and CC lie in the same range but are not frame headers.
        const bool is_sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (is_sof) {
            // After the length come precision, height, width and component count, then three bytes
            // per component, of which the middle one is the sampling.
            const uint8_t* p = &file[pos + 4];
            JpegFrame f{marker, p[3] << 8 | p[4], p[1] << 8 | p[2], p[5], {}};
            for (int c = 0; c < f.components; ++c)
                f.sampling.push_back(p[6 + 3 * c + 1]);
            return f;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        pos += 2 + length;
    }
    throw std::runtime_error("JPEG without a frame header");
}

int jpeg_subsampling(const std::vector<uint8_t>& file) {
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, subsamp = -1, colourspace = -1;
    const int err =
        tjDecompressHeader3(tj, file.data(), static_cast<unsigned long>(file.size()), &w, &h, &subsamp, &colourspace);
    tjDestroy(tj);
    if (err)
        throw std::runtime_error("JPEG header");
    return subsamp;
}

Picture decode_jpeg(const std::vector<uint8_t>& file) {
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, subsamp = 0, colourspace = 0;
    Picture pic;
    int err =
        tjDecompressHeader3(tj, file.data(), static_cast<unsigned long>(file.size()), &w, &h, &subsamp, &colourspace);
    if (!err) {
        pic.width = w;
        pic.height = h;
        pic.pixels.resize(static_cast<size_t>(w) * h);
        // Pitch 0 means rows packed without padding, as the pixel vector holds them.
        err = tjDecompress2(tj, file.data(), static_cast<unsigned long>(file.size()),
                            reinterpret_cast<unsigned char*>(pic.pixels.data()), w, 0, h, TJPF_RGBA, 0);
    }
    tjDestroy(tj);
    if (err)
        throw std::runtime_error("JPEG decode");
    return pic;
}

Hsv to_hsv(double r, double g, double b) {
    r /= 255.0, g /= 255.0, b /= 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0.0;
    if (d > 1e-9) {
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / d + 2.0);
        else
            h = 60.0 * ((r - g) / d + 4.0);
    }
    return {h, mx > 0 ? d / mx : 0.0, mx};
}

double hue_distance(double a, double b) {
    const double d = std::fabs(a - b);
    // Takes the shorter way round the circle: 350 and 10 differ by 20, not 340.
    return std::min(d, 360.0 - d);
}

Hsv mean_hsv(const Picture& pic, int cx, int cy, int half) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height)
                continue;
            const Rgba& p = pic.at(x, y);
            if (p.a != 255)
                continue;
            r += p.r, g += p.g, b += p.b, ++n;
        }
    // No opaque pixel inside the picture gives black rather than a division by zero.
    if (n == 0)
        return {0, 0, 0};
    return to_hsv(r / n, g / n, b / n);
}

uint32_t read_le(const std::vector<uint8_t>& data, size_t at, int bytes) {
    uint32_t value = 0;
    // Starts at the highest byte, so 34 12 reads as 0x1234; at() throws std::out_of_range past the
    // end.
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | data.at(at + static_cast<size_t>(i));
    }
    return value;
}

}  // namespace asset_test
