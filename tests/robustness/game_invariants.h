// The rules the game keeps whatever a child does with the mouse, checked
// after every event of a long random session.
//
// Where a bug may be: the game puts a bug down on four occasions only: the
// drop (exactly on HomePos or exactly on TargetPos, its flag saying which),
// the new round (every bug exactly on HomePos), and a new size of the window
// (every bug but the carried one on its home or slot for the new size, flag
// unchanged). The tables are read about a second after start and follow
// every size change after that; a home never lies under the exit picture,
// which would take the press meant for the bug (under 600 rows, where the
// column packs the bugs by what shows of them, its middle row never does). So the checker remembers
// every bug as the game last put it and accepts a change only where the game
// may make one: the bug carried last on a release, every bug after "play
// again", and every bug not carried after a size change.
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
        int32_t left = 0;
        int32_t top = 0;
        bool placed = false;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    Placement Observe(int bug) const;
    std::string CheckTables(bool resized);
    std::string CheckHomes() const;
    std::string CheckMarkers(bool play_again) const;
    std::string CheckBug(int bug, bool released, bool play_again, bool resized);

    test_support::GameSession& game_;
    std::array<widgets::TImage*, Unit1::kBugCount> bugs_{};
    std::array<widgets::TImage*, Unit1::kBugCount> markers_{};
    std::array<Placement, Unit1::kBugCount> last_{};
    platform::Size client_{};
    bool tables_read_ = false;
    std::array<Unit1::TPoint, Unit1::kBugCount> home_{};
    std::array<Unit1::TPoint, Unit1::kBugCount> target_{};
    bool dialog_was_showing_ = false;
};

}  // namespace robustness
