// A running game on the headless back-end: the real start-up, the real
// windows from their descriptions, a virtual clock and a scripted pointer.
#pragma once

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Unit1/unit1.h"
#include "platform/headless/headless_platform.h"
#include "unit_end_game_splash/unit_end_game_splash.h"

namespace test_support {

using platform::Point;
using platform::Size;

// Colours of the art, as a person would name them.
enum class Hue { Yellow, Red, Blue, Green, Purple, Orange, White, Other };
Hue HueOf(uint32_t pixel);

// The colour each bug wears, bug 1 first: the art's table of the bugs
// (assets/src/bugs.toml) in the words of HueOf.
inline constexpr Hue kBugHues[] = {Hue::Yellow, Hue::Red, Hue::Blue, Hue::Green, Hue::Purple};
static_assert(std::size(kBugHues) == Unit1::kBugCount, "each bug's colour");

class GameSession {
public:
    explicit GameSession(Size screen = {1366, 768}, int dpi = 0);
    ~GameSession();

    platform::HeadlessPlatform system;
    widgets::TApplication& app() { return *application_; }
    Unit1::TForm1& form() { return *Unit1::Form1; }
    unit_end_game_splash::TMoreGameForm& dialog() { return *unit_end_game_splash::MoreGameForm; }
    widgets::TImage& bug(int i);
    widgets::TImage& marker(int i);
    // A scratch folder, which TEMP names unless a test says otherwise.
    const std::filesystem::path& scratch() const { return scratch_; }

    // The start-up block up to the first shown frame of the main window.
    void Start();
    // Lets `ms` of virtual time pass, handling messages and timer ticks.
    void RunFor(uint64_t ms);
    // Handles what is pending now.
    void Pump() { application_->ProcessMessages(); }
    // Waits out the start-up timer, so the position tables are filled.
    void StartAndSettle();

    // Pointer actions at screen points, each followed by handling messages.
    void MoveTo(Point p);
    void Press(Point p, platform::MouseButton button = platform::MouseButton::Left);
    void Release(Point p, platform::MouseButton button = platform::MouseButton::Left);
    // A person's drag: press, several moves with the follow timer ticking, release.
    void Drag(Point from, Point to, platform::MouseButton button = platform::MouseButton::Left);
    // Where the pointer must be released to drop a bug exactly at `place`.
    static Point CentreFor(Point place) { return {place.x + 75, place.y + 76}; }
    Point BugCentre(int i);
    // A point on bug i that a press reaches: the middle of what shows of it
    // between the bugs drawn above it.
    Point GrabPoint(int i);
    // Where to let go of bug i so that, centred on the pointer, it lands
    // exactly in its place on its slot.
    Point SlotCentre(int i);
    static Point CentreOf(const widgets::TControl& control) {
        return {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
    }

    // Runs `act` as soon as the end-of-round dialog shows (checked every 10 ms).
    void WhenDialogShown(std::function<void()> act);
    // Clicks the dialog's button with that modal result (1 play again, 2
    // finish) once the dialog shows; `delay_ms` later if it is still up then.
    void AnswerDialogWhenShown(int modal_result, uint64_t delay_ms = 0);
    void ClickDialogButton(int modal_result);
    // Where the dialog shows on the screen: its own window's place, or its
    // place inside the main window.
    platform::Rect DialogOnScreen();
    // Places every bug on its slot, one after the other; the last
    // release opens the dialog, so answer it first.
    void PlaceAllBugs();

    bool MarkersVisible();
    bool DialogShowing() { return dialog().Showing(); }

private:
    std::filesystem::path scratch_;
    std::unique_ptr<widgets::TApplication> application_;
};

}  // namespace test_support
