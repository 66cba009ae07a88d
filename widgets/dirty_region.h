// The parts of a window that must be composed again before the next present.
#pragma once

#include <vector>

#include "widgets/types.h"

namespace widgets {

class DirtyRegion {
public:
    // Adds `area` clipped to `bounds`. Overlapping areas merge into their
    // union, so no pixel is composed twice and the list stays short.
    void Add(Rect area, Rect bounds);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<Rect>& Rects() const { return rects_; }
    // True when some part of `area` must be composed again.
    bool Touches(Rect area) const {
        for (const Rect& r : rects_) {
            if (!Intersect(r, area).empty())
                return true;
        }
        return false;
    }

private:
    std::vector<Rect> rects_;
};

}  // namespace widgets
