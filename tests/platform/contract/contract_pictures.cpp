#include "tests/platform/contract/contract_pictures.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace platform::contract {

namespace {

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

uint32_t crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) {
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(std::span<const uint8_t> bytes) {
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void put_chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t begin = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(std::span(out).subspan(begin)));
}

// Bits written most significant first, a 0xFF byte followed by a zero as
// the entropy-coded segment wants.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<uint8_t>(byte_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8) {
                flush_byte();
            }
        }
    }
    // The last byte is filled up with ones.
    void finish() {
        while (filled_ != 0) {
            put(1, 1);
        }
    }

private:
    void flush_byte() {
        out_.push_back(byte_);
        if (byte_ == 0xFF) {
            out_.push_back(0);
        }
        byte_ = 0;
        filled_ = 0;
    }

    std::vector<uint8_t>& out_;
    uint8_t byte_ = 0;
    int filled_ = 0;
};

void put_segment(std::vector<uint8_t>& out, uint8_t marker, std::span<const uint8_t> data) {
    out.push_back(0xFF);
    out.push_back(marker);
    put_u16(out, static_cast<uint32_t>(data.size() + 2));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<uint8_t> png_rgba(int width, int height, std::span<const Rgba> pixels) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter kinds, not interlaced
    put_chunk(png, "IHDR", header);

    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y * width + x)];
            rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // zlib: deflate, one final stored block.
    std::vector<uint8_t> data = {0x78, 0x01, 1};
    const auto length = static_cast<uint16_t>(rows.size());
    data.insert(data.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
    data.insert(data.end(), rows.begin(), rows.end());
    put_u32(data, adler32(rows));
    put_chunk(png, "IDAT", data);
    put_chunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> flat_block_jpeg(int blocks_wide, int blocks_high, std::span<const uint8_t> levels) {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8};
    // Quantised by 1: a block's mean comes back as it went in.
    std::vector<uint8_t> quantisation(65, 1);
    quantisation[0] = 0;  // table 0, 8-bit entries
    put_segment(jpeg, 0xDB, quantisation);
    std::vector<uint8_t> frame = {8};
    put_u16(frame, static_cast<uint32_t>(blocks_high * 8));
    put_u16(frame, static_cast<uint32_t>(blocks_wide * 8));
    frame.insert(frame.end(), {1, 1, 0x11, 0});  // one component: id 1, no subsampling, table 0
    put_segment(jpeg, 0xC0, frame);
    // The mean's table: each size class 0 to 11 a 4-bit code equal to it.
    std::vector<uint8_t> dc_table = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t size_class = 0; size_class < 12; ++size_class) {
        dc_table.push_back(size_class);
    }
    put_segment(jpeg, 0xC4, dc_table);
    // The rest of a block is always "end of block", the 1-bit code 0.
    put_segment(jpeg, 0xC4, std::vector<uint8_t>{0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    put_segment(jpeg, 0xDA, std::vector<uint8_t>{1, 1, 0x00, 0, 63, 0});

    BitWriter bits(jpeg);
    int previous = 0;
    for (const uint8_t level : levels) {
        const int mean = 8 * (level - 128);  // the transform's DC term of a flat block
        const int difference = mean - previous;
        previous = mean;
        int size_class = 0;
        while ((std::abs(difference) >> size_class) != 0) {
            ++size_class;
        }
        bits.put(static_cast<uint32_t>(size_class), 4);
        // Negative differences are sent as their ones' complement.
        const int value = difference >= 0 ? difference : difference + (1 << size_class) - 1;
        bits.put(static_cast<uint32_t>(value), size_class);
        bits.put(0, 1);
    }
    bits.finish();
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

}  // namespace platform::contract
