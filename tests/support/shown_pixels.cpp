/*
 * Works out which pixels of one control really reach the screen by comparing three screenshots,
 * then answers questions about that mask. The constructor does all the work with the game; the
 * other methods of the mask only read the stored result, so later changes in the game do not alter
 * it. A guard object hides whatever is drawn above the control and restores it when its scope
 * ends.
 */
#include "tests/support/shown_pixels.h"

#include <algorithm>
#include <stdexcept>

namespace test_support {

ShownPixels::ShownPixels(GameSession& game, widgets::TControl& control) {
    const platform::Bitmap with = game.system.screenshot();
    // The control must be visible beforehand, because it is shown again afterwards whatever its
    // state was. Each change is pumped so that the next screenshot includes it.
    control.SetVisible(false);
    game.Pump();
    const platform::Bitmap without = game.system.screenshot();
    control.SetVisible(true);
    game.Pump();
    platform::Bitmap alone;
    {
        const NothingAbove clear(game, control);
        alone = game.system.screenshot();
    }
    width_ = with.width;
    height_ = with.height;
    shown_.resize(with.pixels.size());
    for (size_t i = 0; i < shown_.size(); ++i) {
        // The first test drops pixels the control does not change, the second those altered by
        // something above. A pixel under a half-transparent leg differs from both other pictures,
        // so it does not count.
        shown_[i] = with.pixels[i] != without.pixels[i] && with.pixels[i] == alone.pixels[i];
    }
}

int ShownPixels::Count() const { return static_cast<int>(std::count(shown_.begin(), shown_.end(), true)); }

namespace {

// Counts the pixels of the disc `diameter` wide around `centre` for which `counted` holds.
template <class Counted>
int CountInDisc(Point centre, int diameter, Counted counted) {
    // Integer halving makes diameters 4 and 5 the same disc: radius 2, 13 pixels.
    const int radius = diameter / 2;
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            count += dx * dx + dy * dy <= radius * radius && counted(Point{centre.x + dx, centre.y + dy}) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

int ShownPixels::CountWithin(Point centre, int diameter) const {
    // Points off the screen count as not shown, while DiscArea counts the full disc.
    return CountInDisc(centre, diameter, [this](Point p) { return At(p); });
}

int ShownPixels::DiscArea(int diameter) {
    return CountInDisc({0, 0}, diameter, [](Point) { return true; });
}

platform::Rect ShownPixels::Bounds() const {
    // Left and top start at their far limits so the first shown pixel sets them. Right and bottom
    // are exclusive, and with nothing shown right stays 0, giving an empty rectangle.
    int left = width_, top = height_, right = 0, bottom = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Shown(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? platform::Rect{left, top, right - left, bottom - top} : platform::Rect{};
}

std::pair<int, int> ShownPixels::WidestRun(int y) const {
    std::pair<int, int> widest{-1, 0};
    int run = 0;
    for (int x = 0; x < width_; ++x) {
        run = Shown(x, y) ? run + 1 : 0;
        if (run > widest.second) {
            // A run of 3 ending at x = 7 starts at 7 + 1 - 3 = 5. The strict comparison keeps the
            // leftmost of equal runs; an empty row returns {-1, 0}.
            widest = {x + 1 - run, run};
        }
    }
    return widest;
}

int ShownPixels::RowsWithRun(int run) const {
    int rows = 0;
    for (int y = 0; y < height_; ++y) {
        rows += WidestRun(y).second >= run ? 1 : 0;
    }
    return rows;
}

Point ShownPixels::MiddleOfDensestBand(int band) const {
    std::vector<int> per_row(height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            per_row[y] += Shown(x, y) ? 1 : 0;
        }
    }
    int best_top = 0;
    // Starting below zero lets the first band win even when empty; among equal bands the topmost
    // stays.
    int best = -1;
    for (int top = 0; top + band <= height_; ++top) {
        int sum = 0;
        for (int y = top; y < top + band; ++y) {
            sum += per_row[y];
        }
        if (sum > best) {
            best = sum;
            best_top = top;
        }
    }
    const int y = best_top + band / 2;
    const auto [x, run] = WidestRun(y);
    if (run == 0) {
        throw std::logic_error("nothing of the control shows");
    }
    return {x + run / 2, y};
}

NothingAbove::NothingAbove(GameSession& game, const widgets::TControl& control) : game_(game) {
    const auto& controls = game.form().Controls();
    auto it = std::find(controls.begin(), controls.end(), &control);
    // The control must be in the form's list, as the walk begins one past it.
    for (++it; it != controls.end(); ++it) {
        if ((*it)->Visible()) {
            (*it)->SetVisible(false);
            // Only controls hidden here are remembered, so those already hidden stay hidden
            // afterwards.
            hidden_.push_back(*it);
        }
    }
    game_.Pump();
}

NothingAbove::~NothingAbove() {
    for (widgets::TControl* control : hidden_) {
        control->SetVisible(true);
    }
    game_.Pump();
}

}  // namespace test_support
