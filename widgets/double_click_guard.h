// The second half of a double click or a double tap whose first half closed
// a window shown modally goes nowhere: the window beneath would take it for
// a press of its own. (At 800 x 480 the end-of-round dialog's "Играть еще
// раз" lies over the exit picture, and children double-tap.) A press is the
// second half when it comes from the same kind of pointer within the
// system's double-click time and distance of the first; a finger's reach is
// at least half a fingertip, however fine the mouse's is. The press's
// release goes nowhere with it. Every other press passes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace widgets {

class DoubleClickGuard {
public:
    // For each press: false when it is to go nowhere. `at` is its place on
    // the screen; `fingertip`, a fingertip's width in pixels.
    bool PassesPress(const platform::Event& press, platform::Point at, platform::DoubleClickLimits limits,
                     int fingertip);
    // For each release: false when its press went nowhere.
    bool PassesRelease(const platform::Event& release);
    // The press passed last closed a window shown modally (its release did).
    void LastPressClosedAModalWindow() { closing_ = last_; }

private:
    struct Press {
        bool finger = false;
        platform::Point at;
        uint64_t time_ms = 0;
    };
    struct Fallen {
        platform::Pointer pointer;
        platform::MouseButton button = platform::MouseButton::Left;
    };

    std::optional<Press> last_;
    std::optional<Press> closing_;
    std::optional<Fallen> fallen_;  // a press that went nowhere, its release still to come
};

}  // namespace widgets
