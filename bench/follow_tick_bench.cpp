// One tick of the follow timer while a bug is carried, at three screen sizes:
// the pointer has moved, the tick moves the bug, and only the two places it
// left and took are composed and presented, so the cost must not grow with
// the screen. Then the same tick inside the dead band, where the bug stays
// put and nothing is drawn.
#include <benchmark/benchmark.h>

#include "bench/headless_game.h"

namespace {

using bench::Clock;
using bench::HeadlessGame;
using platform::Point;

constexpr uint64_t kTimer1Interval = 10;

// Starts the game at the benchmark's screen size and picks up bug 1.
struct Carrying {
    explicit Carrying(const benchmark::State& state)
        : game({static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))}) {
        game.Start();
        game.Settle();
        widgets::TImage& bug = *game.Form().ImageBug1;
        grab = {bug.Left() + bug.Width() / 2, bug.Top() + bug.Height() / 3};
        game.system.move_to(grab);
        game.system.press();
        game.Tick(kTimer1Interval);
    }
    bool Carried() { return Unit1::Dragging && Unit1::DraggedBug == game.Form().ImageBug1; }

    // Moves the pointer by `step` pixels, back and forth, and runs one tick.
    void Step(int step) {
        forth = !forth;
        game.system.move_to({grab.x - (forth ? step : 0), grab.y});
        game.Tick(kTimer1Interval);
    }

    HeadlessGame game;
    Point grab;
    bool forth = false;
};

void ScreenSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1366, 768})->Args({1920, 1080})->Args({3840, 2160});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void FollowTickMovesBug(benchmark::State& state) {
    Carrying carry(state);
    if (!carry.Carried()) {
        state.SkipWithError("the press did not pick the bug up");
        return;
    }
    int64_t pixels = 0;
    for (auto _ : state) {
        const int left = carry.game.Form().ImageBug1->Left();
        const auto start = Clock::now();
        carry.Step(40);
        state.SetIterationTime(bench::Seconds(Clock::now() - start));
        if (carry.game.Form().ImageBug1->Left() == left) {
            state.SkipWithError("the tick did not move the bug");
            return;
        }
        pixels += carry.game.LastPresentedPixels();
    }
    state.counters["pixels_presented"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
}
BENCHMARK(FollowTickMovesBug)->Apply(ScreenSizes);

void FollowTickInDeadBand(benchmark::State& state) {
    Carrying carry(state);
    if (!carry.Carried()) {
        state.SkipWithError("the press did not pick the bug up");
        return;
    }
    // Centre the bug under the pointer first; from then on the pointer
    // wanders by less than the dead band.
    carry.Step(40);
    carry.Step(40);
    const auto presented_before = carry.game.system.present_time;
    for (auto _ : state) {
        const int left = carry.game.Form().ImageBug1->Left();
        const auto start = Clock::now();
        carry.Step(5);
        state.SetIterationTime(bench::Seconds(Clock::now() - start));
        if (carry.game.Form().ImageBug1->Left() != left) {
            state.SkipWithError("a move inside the dead band moved the bug");
            return;
        }
        if (carry.game.Form().Timer1->Deadline() != carry.game.system.now_ms() + kTimer1Interval) {
            state.SkipWithError("the follow timer did not tick");
            return;
        }
    }
    if (carry.game.system.present_time != presented_before) {
        state.SkipWithError("a tick inside the dead band presented something");
    }
}
BENCHMARK(FollowTickInDeadBand)->Apply(ScreenSizes);

}  // namespace
