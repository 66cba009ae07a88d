// See sdl_quiet_present.h for why presents are sent once more.
#include "platform/sdl/sdl_quiet_present.h"

#include <algorithm>

namespace platform {

namespace {

// The result also covers the gap between the two: {0,0,10,10} and {20,5,10,10} give {0,0,30,15}.
Rect bounding_box(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

}  // namespace

void QuietPresent::presented(WindowId id, std::span<const Rect> dirty, uint64_t now_ms) {
    for (const Rect& r : dirty) {
        // An empty rectangle must neither stretch the box to its corner nor put off the due time.
        if (r.w <= 0 || r.h <= 0) {
            continue;
        }
        const auto [it, first] = unconfirmed_.try_emplace(id, r);
        if (!first) {
            it->second = bounding_box(it->second, r);
        }
        // One due time serves all windows, so a present to any of them delays the rest: presents
        // at 1000 and 1150 make it 1350.
        due_ms_ = now_ms + kQuietMs;
    }
}

std::optional<uint64_t> QuietPresent::deadline() const {
    // The map decides, since due_ms_ keeps its old value after take_due or forget empties it.
    return unconfirmed_.empty() ? std::nullopt : std::optional<uint64_t>(due_ms_);
}

std::vector<std::pair<WindowId, Rect>> QuietPresent::take_due(uint64_t now_ms) {
    std::vector<std::pair<WindowId, Rect>> due;
    if (unconfirmed_.empty() || now_ms < due_ms_) {
        return due;
    }
    due.assign(unconfirmed_.begin(), unconfirmed_.end());
    unconfirmed_.clear();
    return due;
}

void QuietPresent::forget(WindowId id) { unconfirmed_.erase(id); }

}  // namespace platform
