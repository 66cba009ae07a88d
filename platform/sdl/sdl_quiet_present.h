// What was presented to a window, presented once more, as one rectangle,
// when the window has been quiet for a moment.
//
// mutter's X11 compositor learns of a window's new pixels from the X
// server's damage reports, which it asks for as a bounding box: the server
// reports new damage only where it grows the box reported since the
// compositor last cleared it, and the compositor clears all of it when it
// next paints. Pixels presented inside the box after a report and before
// that paint are never read: a marker hidden a moment after the bug was
// last drawn near it kept its question mark on the screen until something
// else was drawn there (seen once in some nine runs; a probe drawing a small
// square into a larger one a millisecond after it lost it in 57 of 60
// tries under load, none when the same pixels were sent again later).
// Presented again once nothing has been presented for a while, after the
// compositor has painted, and as one rectangle, whose strips (Xlib cuts a
// large picture into strips, top to bottom) each grow the reported box,
// every pixel is read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

class QuietPresent {
public:
    // How long after the last present the windows are presented again.
    static constexpr uint64_t kQuietMs = 200;

    // Notes what was just presented to window `id`.
    void presented(WindowId id, std::span<const Rect> dirty, uint64_t now_ms);
    // When the next presenting again is due, if any is.
    std::optional<uint64_t> deadline() const;
    // Each window with the bounding box of what was presented to it since it
    // was last presented again, once that is due at `now_ms`; taken.
    std::vector<std::pair<WindowId, Rect>> take_due(uint64_t now_ms);
    // A window that is gone.
    void forget(WindowId id);

private:
    std::map<WindowId, Rect> unconfirmed_;
    uint64_t due_ms_ = 0;
};

}  // namespace platform
