#include "widgets/press_target.h"

#include <algorithm>
#include <cmath>

#include "widgets/control.h"

namespace widgets {

namespace {

constexpr double kFingertipMillimetres = 7.0;
constexpr int kFingertipPixelsUnknownDensity = 40;

bool Under(const TControl* control, Point pos) { return control->Visible() && control->BoundsRect().contains(pos); }

// The bugs: the controls a press picks up.
bool TakesPresses(const TControl* control) { return static_cast<bool>(control->OnMouseDown); }

// The control a person sees at `pos`: the latest that shows a pixel there.
const TControl* SeenAt(const std::vector<TControl*>& controls, Point pos) {
    const auto seen = std::find_if(controls.rbegin(), controls.rend(), [pos](const TControl* control) {
        return Under(control, pos) && control->ShowsAt(pos);
    });
    return seen == controls.rend() ? nullptr : *seen;
}

}  // namespace

int FingertipDiameter(int dpi) {
    if (dpi <= 0) {
        return kFingertipPixelsUnknownDensity;
    }
    return std::max(1, static_cast<int>(std::lround(kFingertipMillimetres * dpi / 25.4)));
}

TControl* PressTarget(const std::vector<TControl*>& controls, Point pos, int (*dpi)()) {
    const auto top = std::find_if(controls.rbegin(), controls.rend(),
                                  [pos](const TControl* control) { return Under(control, pos); });
    if (top == controls.rend() || !TakesPresses(*top)) {
        return top == controls.rend() ? nullptr : *top;
    }
    // Top first: on a tie the one drawn later wins, as it does everywhere else.
    std::vector<TControl*> candidates;
    for (auto it = top; it != controls.rend(); ++it) {
        if (Under(*it, pos) && TakesPresses(*it)) {
            candidates.push_back(*it);
        }
    }
    if (candidates.size() == 1) {
        return *top;
    }
    std::vector<int> seen(candidates.size(), 0);
    const int radius = FingertipDiameter(dpi()) / 2;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius) {
                continue;
            }
            const auto candidate = std::ranges::find(candidates, SeenAt(controls, {pos.x + dx, pos.y + dy}));
            if (candidate != candidates.end()) {
                ++seen[static_cast<size_t>(candidate - candidates.begin())];
            }
        }
    }
    const auto most = std::ranges::max_element(seen);  // the first of equals
    // Nothing of any of them shows near the point: its rectangle decides.
    return *most == 0 ? *top : candidates[static_cast<size_t>(most - seen.begin())];
}

}  // namespace widgets
