// The game on the headless back-end for the benchmarks, started the way the
// program's start-up block starts it, with the time spent in the platform's
// decoder and in presenting added up so a run can be split into its parts.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Unit1/unit1.h"
#include "platform/headless/headless_platform.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class TimedHeadless : public platform::HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;

    // Pictures are scaled as their rows are decoded: this times both.
    void decode_image_rows(std::span<const uint8_t> encoded, platform::Size at_least, platform::RowSink& sink) override;
    void present(platform::WindowId id, std::span<const platform::Rect> dirty) override;

    Clock::duration decode_time{};  // summed over the cores that decode at once
    std::mutex decode_time_lock;
    Clock::duration present_time{};
};

class HeadlessGame {
public:
    explicit HeadlessGame(platform::Size screen);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The start-up block up to the first frame of the main window presented.
    void Start();
    // Lets the start-up timer run, so bugs can be carried.
    void Settle();
    // One pass of message handling after `ms` of virtual time.
    void Tick(uint64_t ms);

    Unit1::TForm1& Form() { return *Unit1::Form1; }
    // Pixels the main window presented last time.
    int64_t LastPresentedPixels() const;
    bool LastPresentWasWhole();

    TimedHeadless system;

private:
    std::filesystem::path scratch_;
    std::unique_ptr<widgets::TApplication> application_;
};

// The window descriptions the program carries, by resource name.
std::vector<std::string> DescriptionResources();
// The picture resources those descriptions name, each once.
std::vector<std::string> PictureResources(platform::Platform& system);

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace bench
