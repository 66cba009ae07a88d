// The game played by fingers, as children play: a hand resting on the
// screen, two hands at once, a parent's mouse meanwhile. Each finger is a
// pointer of its own; a finger that lands on a bug while none is held
// carries it, the carry follows that finger alone and ends at its lift, and
// meanwhile nothing else moves or drops the bug. One table of event
// sequences, each ending with where every bug is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_session.h"

namespace {

using platform::Point;
using test_support::GameSession;

// Where a step happens: a bug's grab point or slot, a spot of the meadow,
// the middle of the exit picture.
struct Spot {
    enum Kind { Bug, Slot, Meadow, Exit } kind;
    int number = 0;  // the bug's; the meadow spot's, 0 to 5
};

Point Where(GameSession& game, Spot spot) {
    switch (spot.kind) {
    case Spot::Bug: return game.GrabPoint(spot.number);
    case Spot::Slot: return game.SlotCentre(spot.number);
    case Spot::Meadow: return {40 + 30 * spot.number, 600 + 20 * (spot.number % 2)};
    case Spot::Exit: return GameSession::CentreOf(*game.form().Image1);
    }
    return {};
}

struct Step {
    enum Kind { FingerDown, FingerTo, FingerUp, MouseTo, MousePress, MouseRelease, Wait } kind;
    int finger = 0;  // the milliseconds, for Wait
    Spot spot{Spot::Meadow};
};

// Moves a finger or the mouse in six steps, the follow timer ticking
// between them, as a hand moves.
void Glide(GameSession& game, Point from, Point to, const std::function<void(Point)>& move) {
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        move({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
        game.RunFor(20);
    }
}

// Each bug that is not at home: on its "slot" or "away" (neither), then
// "game ended" if it did. The board of every bug at home says only that.
std::string Board(GameSession& game) {
    std::string board;
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        const widgets::TImage& bug = game.bug(i);
        const bool home = bug.Left() == Unit1::HomePos[i].X && bug.Top() == Unit1::HomePos[i].Y;
        const bool slot = bug.Left() == Unit1::TargetPos[i].X && bug.Top() == Unit1::TargetPos[i].Y;
        if (!home) {
            board += std::to_string(i) + (slot ? " slot, " : " away, ");
        }
    }
    return board + "the others home, " + (game.app().Terminated() ? "game ended" : "playing");
}

TEST(Fingers, EachCarryFollowsTheFingerOrMouseThatBeganItAndNothingElse) {
    using S = Step;
    const Spot slot2{Spot::Slot, 2};
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::string board;
    } cases[] = {
        {"a finger carries a bug onto its slot",
         {{S::FingerDown, 1, {Spot::Bug, 2}}, {S::FingerTo, 1, slot2}, {S::FingerUp, 1}},
         "2 slot, the others home, playing"},
        {"four fingers resting on the meadow: a fifth carries a bug onto its slot",
         {{S::FingerDown, 1, {Spot::Meadow, 0}},
          {S::FingerDown, 2, {Spot::Meadow, 1}},
          {S::FingerDown, 3, {Spot::Meadow, 2}},
          {S::FingerDown, 4, {Spot::Meadow, 3}},
          {S::Wait, 500},
          {S::FingerDown, 5, {Spot::Bug, 1}},
          {S::FingerTo, 5, {Spot::Slot, 1}},
          {S::FingerUp, 5}},
         "1 slot, the others home, playing"},
        {"two fingers down 5 ms apart on two bugs: the first carries; the second's bug stays, also after that lift",
         {{S::FingerDown, 1, {Spot::Bug, 3}},
          {S::Wait, 5},
          {S::FingerDown, 2, {Spot::Bug, 4}},
          {S::FingerTo, 2, {Spot::Meadow, 4}},
          {S::FingerTo, 1, {Spot::Slot, 3}},
          {S::FingerUp, 1},
          {S::FingerTo, 2, {Spot::Slot, 4}},
          {S::FingerUp, 2}},
         "3 slot, the others home, playing"},
        {"the second finger's next press carries",
         {{S::FingerDown, 1, {Spot::Bug, 3}},
          {S::Wait, 5},
          {S::FingerDown, 2, {Spot::Bug, 4}},
          {S::FingerUp, 1},
          {S::FingerUp, 2},
          {S::Wait, 300},
          {S::FingerDown, 2, {Spot::Bug, 4}},
          {S::FingerTo, 2, {Spot::Slot, 4}},
          {S::FingerUp, 2}},
         "4 slot, the others home, playing"},
        {"the mouse moving and clicking meanwhile neither moves nor drops a finger's bug",
         {{S::FingerDown, 1, {Spot::Bug, 2}},
          {S::MouseTo, 0, {Spot::Meadow, 5}},
          {S::MousePress},
          {S::MouseTo, 0, {Spot::Bug, 5}},
          {S::MouseRelease},
          {S::MousePress},
          {S::MouseRelease},
          {S::FingerTo, 1, slot2},
          {S::MouseTo, 0, {Spot::Meadow, 0}},
          {S::FingerUp, 1}},
         "2 slot, the others home, playing"},
        {"fingers change nothing while the mouse carries",
         {{S::MouseTo, 0, {Spot::Bug, 5}},
          {S::MousePress},
          {S::FingerDown, 1, {Spot::Bug, 1}},
          {S::FingerTo, 1, {Spot::Meadow, 2}},
          {S::FingerUp, 1},
          {S::FingerDown, 2, {Spot::Meadow, 3}},
          {S::FingerUp, 2},
          {S::MouseTo, 0, {Spot::Slot, 5}},
          {S::MouseRelease}},
         "5 slot, the others home, playing"},
        {"a finger that lands on the meadow carries nothing it slides onto",
         {{S::FingerDown, 1, {Spot::Meadow, 1}},
          {S::FingerTo, 1, {Spot::Bug, 2}},
          {S::FingerTo, 1, slot2},
          {S::FingerUp, 1}},
         "the others home, playing"},
        {"a hand resting on the exit picture ends nothing when it lifts",
         {{S::FingerDown, 1, {Spot::Exit}},
          {S::FingerDown, 2, {Spot::Meadow, 5}},
          {S::Wait, 500},
          {S::FingerDown, 3, {Spot::Bug, 2}},
          {S::FingerTo, 3, slot2},
          {S::FingerUp, 3},
          {S::FingerUp, 2},
          {S::FingerUp, 1}},
         "2 slot, the others home, playing"},
        {"a finger on its own taps the exit picture: the game ends",
         {{S::FingerDown, 1, {Spot::Exit}}, {S::FingerUp, 1}},
         "the others home, game ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        game.StartAndSettle();
        std::map<int, Point> fingers;
        Point mouse{600, 300};
        game.MoveTo(mouse);
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case S::FingerDown:
                fingers[step.finger] = Where(game, step.spot);
                game.system.finger_down(step.finger, fingers[step.finger]);
                break;
            case S::FingerTo: {
                const int finger = step.finger;
                Glide(game, fingers[finger], Where(game, step.spot),
                      [&game, finger](Point p) { game.system.finger_move(finger, p); });
                fingers[finger] = Where(game, step.spot);
                break;
            }
            case S::FingerUp: game.system.finger_up(step.finger); break;
            case S::MouseTo:
                Glide(game, mouse, Where(game, step.spot), [&game](Point p) { game.system.move_to(p); });
                mouse = Where(game, step.spot);
                break;
            case S::MousePress: game.system.press(); break;
            case S::MouseRelease: game.system.release(); break;
            case S::Wait: game.system.advance(static_cast<uint64_t>(step.finger)); break;
            }
            game.RunFor(20);
        }
        EXPECT_EQ(Board(game), c.board);
        EXPECT_FALSE(Unit1::Dragging) << "a carry outlived its finger or button";
    }
}

}  // namespace
