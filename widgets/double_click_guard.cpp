/*
 * Remembers each press, and once told that the last one closed a modal window, tests the next
 * press against it by pointer kind, time and distance. A dropped press is kept until its release
 * has been dropped too.
 */
#include "widgets/double_click_guard.h"

#include <algorithm>
#include <cstdlib>

namespace widgets {

bool DoubleClickGuard::PassesPress(const platform::Event& press, platform::Point at, platform::DoubleClickLimits limits,
                                   int fingertip) {
    const uint64_t now_ms = press.time_ms;
    const Press made{press.pointer.is_finger(), at, now_ms};
    const std::optional<Press> first = closing_;
    // Cleared whatever the outcome, so only the very next press can be dropped.
    closing_.reset();
    last_ = made;
    if (!first || first->finger != made.finger || now_ms - first->time_ms > limits.time_ms) {
        return true;
    }
    // With a distance limit of 4 and a fingertip of 60 pixels, a finger may land up to 30 away on
    // each axis, a mouse 4.
    const int64_t reach = made.finger ? std::max(limits.distance, fingertip / 2) : limits.distance;
    if (std::llabs(int64_t{at.x} - first->at.x) > reach || std::llabs(int64_t{at.y} - first->at.y) > reach) {
        return true;
    }
    fallen_ = Fallen{press.pointer, press.button};
    return false;
}

bool DoubleClickGuard::PassesRelease(const platform::Event& release) {
    if (!fallen_ || fallen_->pointer != release.pointer ||
        (!release.pointer.is_finger() && fallen_->button != release.button)) {
        return true;
    }
    fallen_.reset();
    return false;
}

}  // namespace widgets
