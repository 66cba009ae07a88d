// The rules the game keeps whatever a child does with the mouse, checked
// after every event of a long random session.
//
// Where a bug may be: the game puts a bug down in three places only: the drop
// (exactly on HomePos or exactly on TargetPos, its flag saying which) and the
// new round (every bug exactly on HomePos). The tables are read once, about a
// second after start, and are not read again when the screen changes size.
// A size change moves the bugs by their anchors instead: each keeps its top
// and its distance from the window's right edge as they were when last put
// down. So the checker remembers every bug as the game last put it, as that
// distance, top and flag, and accepts a change only where the game may make
// one: the bug carried last on a release, and all five after "play again".
// At those moments no size change has come between, so the place must be
// exactly HomePos or TargetPos.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tests/support/game_session.h"

namespace robustness {

class GameInvariants {
public:
    // Remembers the bugs where the window's layout put them; call once the
    // main window shows.
    explicit GameInvariants(test_support::GameSession& game);

    // Checks the game after one event. `released` says the event was a mouse
    // release reaching the main window, the one input on which the game may
    // put down the bug it carried last. Returns the first broken rule, or an
    // empty string. A game that has ended has nothing left to check.
    std::string Check(bool released);

private:
    // A bug as the game last put it.
    struct Placement {
        int32_t right_gap = 0;  // the window's width less the bug's left
        int32_t top = 0;
        bool placed = false;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    Placement Observe(int bug) const;
    std::string CheckTables();
    std::string CheckMarkers(bool play_again) const;
    std::string CheckBug(int bug, bool released, bool play_again);

    test_support::GameSession& game_;
    std::array<widgets::TImage*, Unit1::kBugCount> bugs_{};
    std::array<widgets::TImage*, Unit1::kBugCount> markers_{};
    std::array<Placement, Unit1::kBugCount> last_{};
    bool tables_read_ = false;
    std::array<Unit1::TPoint, Unit1::kBugCount> home_{};
    std::array<Unit1::TPoint, Unit1::kBugCount> target_{};
    bool dialog_was_showing_ = false;
};

}  // namespace robustness
