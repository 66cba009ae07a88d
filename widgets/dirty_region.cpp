#include "widgets/dirty_region.h"

namespace widgets {

namespace {

// Past this many separate areas one bounding area is cheaper to handle.
constexpr size_t kMaxAreas = 16;

}  // namespace

void DirtyRegion::Add(Rect area, Rect bounds) {
    area = Intersect(area, bounds);
    if (area.empty()) {
        return;
    }
    for (size_t i = 0; i < rects_.size();) {
        if (!Intersect(rects_[i], area).empty()) {
            area = Union(area, rects_[i]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the grown area may now meet one checked before
        } else {
            ++i;
        }
    }
    rects_.push_back(area);
    if (rects_.size() > kMaxAreas) {
        Rect all;
        for (const Rect& r : rects_) {
            all = Union(all, r);
        }
        rects_.assign(1, all);
    }
}

}  // namespace widgets
