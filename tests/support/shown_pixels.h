// What a person sees of one control on the screen: the pixels that change
// when it is hidden and that nothing drawn above it touches, not even the
// faint edge of a leg. Counted on what reached the screen, so it knows
// nothing of how the layout placed the control or which pixels of its
// picture are see-through.
#pragma once

#include <vector>

#include "tests/support/game_session.h"

namespace test_support {

// Hides every visible control drawn after `control` while it lives, and
// shows them again: what `control` shows with nothing above it.
class NothingAbove {
public:
    NothingAbove(GameSession& game, const widgets::TControl& control);
    ~NothingAbove();
    NothingAbove(const NothingAbove&) = delete;
    NothingAbove& operator=(const NothingAbove&) = delete;

private:
    GameSession& game_;
    std::vector<widgets::TControl*> hidden_;
};

class ShownPixels {
public:
    // The screen as it is now, against the screen with `control` hidden and
    // the screen with all above it hidden.
    ShownPixels(GameSession& game, widgets::TControl& control);

    int Count() const;
    bool At(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_ && Shown(p.x, p.y); }
    // How many shown pixels a disc `diameter` wide around `centre` holds.
    int CountWithin(Point centre, int diameter) const;
    // How many pixels such a disc holds in all.
    static int DiscArea(int diameter);
    // The smallest rectangle holding all that shows.
    platform::Rect Bounds() const;
    // Rows in which at least `run` pixels side by side show: a fingertip's
    // worth of the control, where a lone feeler or leg does not count.
    int RowsWithRun(int run) const;
    // Where a child aims: the middle row of the `band` rows where most
    // shows, at the middle of the widest run of that row.
    Point MiddleOfDensestBand(int band) const;

private:
    bool Shown(int x, int y) const { return shown_[static_cast<size_t>(y) * width_ + x]; }
    // The first pixel and the length of the widest run of row `y`.
    std::pair<int, int> WidestRun(int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<bool> shown_;
};

}  // namespace test_support
