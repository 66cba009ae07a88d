/*
 * Intersects each rectangle with the frame, keeping the order of those that remain.
 */
#include "platform/present_rects.h"

#include <algorithm>

namespace platform {

std::vector<Rect> clip_to_frame(std::span<const Rect> dirty, Size size) {
    std::vector<Rect> clipped;
    clipped.reserve(dirty.size());
    for (const Rect& d : dirty) {
        const int32_t x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
        const int32_t x1 = std::min(d.right(), size.w), y1 = std::min(d.bottom(), size.h);
        if (x0 < x1 && y0 < y1) {
            // Edges 90 and 110 in a frame 100 wide become 90 and 100, width 10.
            clipped.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    return clipped;
}

}  // namespace platform
