// Build-time tool: makes the copy of a picture the program draws at a fixed
// size, decoded and scaled by the program's own decoder and scaler.
// Usage: make_premade_picture <art.png|art.jpg> <width> <height> <output>
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decode/image_decoder.h"
#include "widgets/graphics/premade_picture.h"

namespace {

// The whole text must be a positive number that fits: "640" gives 640, while "640px" stops short
// of the end, "0" fails the last test, and an empty or overflowing text comes back with an error
// code.
int32_t dimension(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) {
        throw std::invalid_argument("not a size: " + std::string(text));
    }
    return value;
}

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file's size. A file that would not open
    // gives zero bytes here and is reported by the check after the read.
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || bytes.empty()) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    return bytes;
}

void write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails only at the end.
    out.close();
    if (!out) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <art> <width> <height> <output>\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<uint8_t> art = read_file(argv[1]);
        const platform::Size size{dimension(argv[2]), dimension(argv[3])};
        // The art is decoded and scaled before the output is opened, so a bad picture or size ends
        // with 1 and leaves an earlier output as it was.
        const platform::Bitmap picture = widgets::scale_decoded(
            size, [&](platform::RowSink& sink) { platform::decode_image_rows(art, size, sink); });
        write_file(argv[4], widgets::encode_premade_picture(picture));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_premade_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
