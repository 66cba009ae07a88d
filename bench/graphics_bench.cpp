// The graphics core at the sizes the game uses: the background scaled to the
// common screens at start-up, a flower fitted to its place, a picture
// composited, the caption set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "widgets/graphics/compositor_ops.h"
#include "widgets/graphics/font.h"
#include "widgets/graphics/scaler.h"

namespace {

// Photograph-like opaque noise; the scaler's cost does not depend on content.
platform::Bitmap photo(int32_t w, int32_t h) {
    platform::Bitmap b(w, h);
    uint32_t s = 12345;
    for (uint32_t& p : b.pixels) {
        s = s * 1664525u + 1013904223u;
        p = 0xFF000000u | (s >> 8);
    }
    return b;
}

// A sprite: an opaque disc with a soft edge on transparency, as the flower
// and the bugs are, so "over" meets all three kinds of pixel.
platform::Bitmap sprite(int32_t w, int32_t h) {
    platform::Bitmap b(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f, radius = std::min(cx, cy) - 4;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            b.row(y)[x] = widgets::premultiply(static_cast<uint32_t>(inside * 255) << 24 | 0xE03060);
        }
    return b;
}

void scale(benchmark::State& state) {
    const platform::Bitmap src = photo(int32_t(state.range(0)), int32_t(state.range(1)));
    for (auto _ : state) {
        platform::Bitmap out = widgets::scale_bitmap(src, int32_t(state.range(2)), int32_t(state.range(3)));
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(scale)
    ->ArgNames({"src_w", "src_h", "dst_w", "dst_h"})
    ->Args({3000, 2000, 1920, 1080})
    ->Args({3000, 2000, 1366, 768})
    ->Args({3000, 2000, 3840, 2160})
    ->Args({1503, 1504, 752, 748})
    ->Unit(benchmark::kMillisecond);

void draw_over_picture(benchmark::State& state) {
    const platform::Bitmap flower = sprite(752, 748);
    platform::Bitmap frame = photo(1920, 1080);
    for (auto _ : state) {
        widgets::draw_over(frame.canvas(), flower, {500, 200}, {0, 0, frame.width, frame.height});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_over_picture)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> read_font(const char* name) {
    const std::string path = std::string(KRAMPLIKI_SOURCE_DIR) + "/assets/fonts/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void render_caption(benchmark::State& state) {
    const std::vector<uint8_t> ttf = read_font("PTSans-Bold.ttf");
    const widgets::Font font(ttf);
    for (auto _ : state) {
        platform::Bitmap line = font.render_line("Рассади всех жуков на свой лепесток.", int(state.range(0)), 0x202020);
        benchmark::DoNotOptimize(line.pixels.data());
    }
}
BENCHMARK(render_caption)->ArgName("height")->Arg(-24)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
