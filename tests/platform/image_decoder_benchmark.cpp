// Decoding cost at start-up: the program's own background picture, a
// harder 3000x2000 JPEG (4:2:0, quality 90, fine grain everywhere, like a
// photographed meadow), and a 512x512 PNG with soft alpha like a bug picture.
#include "platform/decode/image_decoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "test_images.h"

namespace {

using platform::test::Rgba;

// Pixels come row by row, w * h of them. An alpha_edge of 0 makes the whole picture opaque, since
// no remainder is below it.
std::vector<Rgba> meadow(int w, int h, uint8_t alpha_edge) {
    std::vector<Rgba> px(static_cast<size_t>(w) * h);
    // A fixed seed gives the same picture in every run, so timings stay comparable.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top five bits give 0 to 31, shifted to -16 to 15; the low bits of such a
            // generator repeat too soon to pass for grain.
            const int grain = static_cast<int>(seed >> 27) - 16;
            const double wave = std::sin(x * 0.013) * std::cos(y * 0.021) * 40;
            auto clamp = [](double v) { return static_cast<uint8_t>(std::fmin(255, std::fmax(0, v))); };
            // Diagonal stripes: with alpha_edge 16, a quarter of each 64-pixel period gets varying
            // alpha. At x = 70, y = 0 the remainder is 6, so alpha is 210.
            const bool edge = (x + y) % 64 < alpha_edge;
            px[static_cast<size_t>(y) * w + x] = {clamp(60 + wave + grain), clamp(150 + wave * 0.5 + grain),
                                                  clamp(40 + grain),
                                                  static_cast<uint8_t>(edge ? (x * 3 + y) & 0xFF : 255)};
        }
    }
    return px;
}

void BM_DecodeShippedBackground(benchmark::State& state) {
    std::ifstream file(KRAMPLIKI_BACKGROUND_JPG, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that did not open also ends up here, as its stream yields no bytes.
    if (jpeg.empty()) {
        state.SkipWithError("cannot read " KRAMPLIKI_BACKGROUND_JPG);
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::decode_image(jpeg));
    }
}
BENCHMARK(BM_DecodeShippedBackground)->Unit(benchmark::kMillisecond);

void BM_DecodeGrainyJpeg(benchmark::State& state) {
    // Built before the loop, so generating and encoding are not timed.
    const auto jpeg =
        platform::test::encode_jpeg(3000, 2000, meadow(3000, 2000, 0), platform::test::JpegKind::Colour420, 90);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::decode_image(jpeg));
    }
    state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodeGrainyJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeSpritePng(benchmark::State& state) {
    // A stripe width of 16 mixes partly transparent pixels with opaque ones, so both alpha cases
    // are decoded.
    const auto png = platform::test::encode_png_rgba(512, 512, meadow(512, 512, 16));
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::decode_image(png));
    }
}
BENCHMARK(BM_DecodeSpritePng)->Unit(benchmark::kMillisecond);

}  // namespace
