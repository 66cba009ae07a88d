// Start-up on the headless back-end, the real path from creating the
// application to the first complete frame of the main window presented, at
// three screen sizes; then its parts measured one by one with the same
// functions: reading the window descriptions without their pictures,
// decoding the pictures, scaling each to the box it is drawn in, and the
// first composite of the whole window. The headless present is a plain copy
// to memory; the real present to an X server is measured by
// tools/bench/run_benchmarks.sh.
#include <benchmark/benchmark.h>

#include <future>
#include <optional>
#include <sstream>

#include "app/game_setup.h"
#include "bench/headless_game.h"
#include "platform/decode/image_decoder.h"
#include "widgets/graphics/scaler.h"

namespace {

using bench::Clock;
using bench::HeadlessGame;

platform::Size ScreenOf(const benchmark::State& state) {
    return {static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
}

void ScreenSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1366, 768})->Args({1920, 1080})->Args({3840, 2160});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

void StartupToFirstFrame(benchmark::State& state) {
    Clock::duration decode{}, present{};
    for (auto _ : state) {
        // Building the game's scratch folder and tearing the game down are
        // not part of the start-up.
        std::optional<HeadlessGame> game;
        game.emplace(ScreenOf(state));
        const auto start = Clock::now();
        game->Start();
        state.SetIterationTime(bench::Seconds(Clock::now() - start));
        if (!game->LastPresentWasWhole()) {
            state.SkipWithError("the first present did not cover the whole screen");
            return;
        }
        decode += game->system.decode_time;
        present += game->system.present_time;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["decode_ms"] = bench::Milliseconds(decode) / runs;
    state.counters["present_ms"] = bench::Milliseconds(present) / runs;
}
BENCHMARK(StartupToFirstFrame)->Apply(ScreenSizes);

// The descriptions with their pictures left out.
std::string WithoutPictures(std::span<const uint8_t> description) {
    std::istringstream text(std::string(description.begin(), description.end()));
    std::string kept;
    for (std::string line; std::getline(text, line);) {
        if (!line.starts_with("Picture = ")) {
            kept += line + '\n';
        }
    }
    return kept;
}

void ReadDescriptions(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<HeadlessGame> game;
        game.emplace(platform::Size{1920, 1080});
        for (const std::string& resource : bench::DescriptionResources()) {
            const std::string text = WithoutPictures(game->system.find_resource(resource));
            game->system.resource_overrides[resource] = {text.begin(), text.end()};
        }
        const auto start = Clock::now();
        app::SetUpGame();
        state.SetIterationTime(bench::Seconds(Clock::now() - start));
    }
}
BENCHMARK(ReadDescriptions)->UseManualTime()->Unit(benchmark::kMillisecond);

void DecodePictures(benchmark::State& state) {
    platform::HeadlessPlatform system;
    const std::vector<std::string> pictures = bench::PictureResources(system);
    for (auto _ : state) {
        for (const std::string& name : pictures) {
            benchmark::DoNotOptimize(platform::decode_image(system.find_resource(name)));
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(DecodePictures)->Unit(benchmark::kMillisecond);

// The same pictures decoded all at once, as many as the cores take: the
// option of decoding while the description is read.
void DecodePicturesInParallel(benchmark::State& state) {
    platform::HeadlessPlatform system;
    const std::vector<std::string> pictures = bench::PictureResources(system);
    for (auto _ : state) {
        std::vector<std::future<platform::Bitmap>> decoded;
        for (const std::string& name : pictures) {
            decoded.push_back(std::async(
                std::launch::async, [bytes = system.find_resource(name)] { return platform::decode_image(bytes); }));
        }
        for (auto& picture : decoded) {
            benchmark::DoNotOptimize(picture.get());
        }
    }
}
BENCHMARK(DecodePicturesInParallel)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every picture of the main window scaled to the box it was first drawn in,
// from the decoder's output at that size (a JPEG comes already reduced).
void ScalePictures(benchmark::State& state) {
    HeadlessGame game(ScreenOf(state));
    game.Start();
    struct Job {
        platform::Bitmap picture;
        platform::Size size;
    };
    std::vector<Job> jobs;
    for (widgets::TControl* control : game.Form().Controls()) {
        const auto* image = dynamic_cast<widgets::TImage*>(control);
        if (image && image->Visible() && !image->EncodedPicture().empty()) {
            const platform::Rect dest = image->DestRect();
            const platform::Size size{dest.w, dest.h};
            jobs.push_back({platform::decode_image(image->EncodedPicture(), size), size});
        }
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const Job& job : jobs) {
            benchmark::DoNotOptimize(widgets::scale_bitmap(job.picture, job.size.w, job.size.h));
        }
        state.SetIterationTime(bench::Seconds(Clock::now() - start));
    }
}
BENCHMARK(ScalePictures)->Apply(ScreenSizes);

// The whole main window composed again, every picture already at its size.
// The headless present that follows is counted apart.
void FirstComposite(benchmark::State& state) {
    HeadlessGame game(ScreenOf(state));
    game.Start();
    widgets::TForm& form = game.Form();
    Clock::duration present{};
    for (auto _ : state) {
        form.InvalidateRect({0, 0, form.Width(), form.Height()});
        const auto presented_before = game.system.present_time;
        const auto start = Clock::now();
        form.Repaint();
        const auto presenting = game.system.present_time - presented_before;
        state.SetIterationTime(bench::Seconds(Clock::now() - start - presenting));
        present += presenting;
    }
    state.counters["present_ms"] = bench::Milliseconds(present) / static_cast<double>(state.iterations());
}
BENCHMARK(FirstComposite)->Apply(ScreenSizes);

}  // namespace
