// Dropping a bug: the snap test, the placed flags, the end of a round and a
// new round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_session.h"

namespace {

using platform::MouseButton;
using platform::Point;
using test_support::GameSession;

class Dropping : public ::testing::Test {
protected:
    void SetUp() override { game.StartAndSettle(); }
    bool AtHome(int i) { return game.bug(i).Left() == Unit1::HomePos[i].X && game.bug(i).Top() == Unit1::HomePos[i].Y; }
    bool OnSlot(int i) {
        return game.bug(i).Left() == Unit1::TargetPos[i].X && game.bug(i).Top() == Unit1::TargetPos[i].Y;
    }
    GameSession game{{1366, 768}};
};

TEST_F(Dropping, SnapsWhenThePointerCentredPlaceIsWithin99PixelsOnBothAxes) {
    const struct {
        int dx, dy;
        bool placed;
    } cases[] = {
        {99, 0, true},   {-99, 0, true},   {0, 99, true},   {0, -99, true},   {99, -99, true},
        {100, 0, false}, {-100, 0, false}, {0, 100, false}, {0, -100, false}, {99, 100, false},
    };
    for (const auto& c : cases) {
        const Point slot = game.SlotCentre(2);
        game.Drag(game.BugCentre(2), {slot.x + c.dx, slot.y + c.dy});
        EXPECT_EQ(Unit1::Placed[2], c.placed) << c.dx << "," << c.dy;
        EXPECT_EQ(c.placed ? OnSlot(2) : AtHome(2), true) << c.dx << "," << c.dy;
        EXPECT_FALSE(Unit1::Dragging);
        EXPECT_FALSE(game.form().Timer1->Enabled());
        EXPECT_FALSE(game.MarkersVisible());
        if (c.placed) {
            game.Drag(game.BugCentre(2), {600, 50});  // back home for the next case
        }
    }
}

TEST_F(Dropping, ABugOnAnotherBugsSlotGoesHome) {
    for (int other = 2; other <= Unit1::kBugCount; ++other) {
        game.Drag(game.BugCentre(1), game.SlotCentre(other));
        EXPECT_TRUE(AtHome(1)) << "slot " << other;
        EXPECT_FALSE(Unit1::Placed[1]);
        EXPECT_FALSE(Unit1::Placed[other]);
    }
}

TEST_F(Dropping, APlacedBugPickedUpAndDroppedElsewhereGoesHome) {
    game.Drag(game.BugCentre(3), game.SlotCentre(3));
    ASSERT_TRUE(Unit1::Placed[3]);
    game.Drag(game.BugCentre(3), {200, 600});
    EXPECT_TRUE(AtHome(3));
    EXPECT_FALSE(Unit1::Placed[3]);
}

TEST_F(Dropping, TheRoundEndsExactlyOnTheLastPlacedBug) {
    constexpr int last = Unit1::kBugCount;
    for (int i = 1; i < last; ++i) {
        game.Drag(game.GrabPoint(i), game.SlotCentre(i));
        EXPECT_FALSE(game.DialogShowing());
    }
    // A miss after all the others placed keeps the round going.
    game.Drag(game.GrabPoint(last), {100, 100});
    EXPECT_FALSE(game.DialogShowing());
    bool shown = false;
    game.WhenDialogShown([&] {
        shown = true;
        game.ClickDialogButton(1);
    });
    game.Drag(game.GrabPoint(last), game.SlotCentre(last));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(game.DialogShowing());
}

TEST_F(Dropping, PlayAgainPutsEveryBugHomeWithFlagsClearAndMarkersHidden) {
    game.AnswerDialogWhenShown(1);
    game.PlaceAllBugs();
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        EXPECT_TRUE(AtHome(i)) << i;
        EXPECT_FALSE(Unit1::Placed[i]) << i;
    }
    EXPECT_FALSE(game.MarkersVisible());
    EXPECT_FALSE(game.app().Terminated());
    // The markers come back with the next press.
    game.Press(game.BugCentre(1));
    EXPECT_TRUE(game.MarkersVisible());
}

TEST_F(Dropping, FinishEndsTheProgram) {
    game.AnswerDialogWhenShown(2);
    game.PlaceAllBugs();
    EXPECT_TRUE(game.app().Terminated());
}

TEST_F(Dropping, ACarryWithAnyButtonIsDroppedByThatButtonWherever) {
    // Right button released over the meadow: the carry ends there, the bug goes home.
    game.Drag(game.BugCentre(2), {300, 650}, MouseButton::Right);
    EXPECT_FALSE(Unit1::Dragging);
    EXPECT_FALSE(game.form().Timer1->Enabled());
    EXPECT_TRUE(AtHome(2));
    // Middle button released over another bug: the carried bug keeps its own number.
    game.Drag(game.BugCentre(4), game.BugCentre(1), MouseButton::Middle);
    EXPECT_TRUE(AtHome(4));
    EXPECT_TRUE(AtHome(1));
    EXPECT_FALSE(Unit1::Placed[1]);
    // Right button onto its own slot places it.
    game.Drag(game.BugCentre(4), game.SlotCentre(4), MouseButton::Right);
    EXPECT_TRUE(OnSlot(4));
    EXPECT_TRUE(Unit1::Placed[4]);
}

// A button that comes up over something other than the carried bug: another
// bug, the exit picture or the caption. Only the carried bug may move, and by
// its own number: to its own slot when the pointer is close enough to it,
// else to its own home. Either the button that carries it comes up there, or
// a second button pressed during the carry comes up there after the carry
// was dropped on its own slot; that stray release runs the handler of the bug
// it lands on, which must still act on the carried bug alone.
TEST(DroppingOverOthers, OnlyTheCarriedBugMovesToItsOwnSlotOrHomeWhereverTheButtonComesUp) {
    enum class Over { AnotherBug, AnotherBugNearTheOwnSlot, ExitPicture, Caption };
    enum class Kind { CarryingButton, StrayButton };
    enum class Lands { Home, OwnSlot };
    const struct {
        Kind kind;
        Over over;
        Lands lands;
    } cases[] = {
        {Kind::CarryingButton, Over::AnotherBug, Lands::Home},
        {Kind::CarryingButton, Over::AnotherBugNearTheOwnSlot, Lands::OwnSlot},
        {Kind::CarryingButton, Over::ExitPicture, Lands::Home},
        {Kind::CarryingButton, Over::Caption, Lands::Home},
        {Kind::StrayButton, Over::AnotherBug, Lands::Home},
        {Kind::StrayButton, Over::AnotherBugNearTheOwnSlot, Lands::OwnSlot},
        // No bug takes that release: the bug stays on the slot the carry left it on.
        {Kind::StrayButton, Over::ExitPicture, Lands::OwnSlot},
        {Kind::StrayButton, Over::Caption, Lands::OwnSlot},
    };
    const char* const kind_names[] = {"the carrying button", "a stray button"};
    const char* const over_names[] = {"bug 1 at home", "bug 3 at home, near slot 2", "the exit picture", "the caption"};
    const char* const button_names[] = {"left", "right", "middle"};
    constexpr int kCarried = 2;

    for (const auto& c : cases) {
        for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
            const std::string what = std::string(kind_names[static_cast<int>(c.kind)]) + " (" +
                                     button_names[static_cast<int>(button)] + ") comes up over " +
                                     over_names[static_cast<int>(c.over)];
            // A narrow screen: there bug 3's home reaches into the square
            // around slot 2 where a drop places bug 2.
            GameSession game({880, 864});
            game.StartAndSettle();
            const Point near_own_slot{game.bug(3).Left() + 3, game.SlotCentre(kCarried).y};
            ASSERT_TRUE(game.bug(3).BoundsRect().contains(near_own_slot));
            ASSERT_LT(std::abs(near_own_slot.x - game.SlotCentre(kCarried).x), 100);
            const Point over[] = {game.BugCentre(1), near_own_slot, game.CentreOf(*game.form().Image1),
                                  game.CentreOf(*game.form().Label1)};
            const Point target = over[static_cast<int>(c.over)];

            if (c.kind == Kind::CarryingButton) {
                game.Drag(game.GrabPoint(kCarried), target, button);
            } else {
                const MouseButton carrying = button == MouseButton::Left ? MouseButton::Right : MouseButton::Left;
                game.Press(game.GrabPoint(kCarried), carrying);
                game.Press(game.GrabPoint(kCarried), button);  // goes to the carried bug too
                game.Release(game.SlotCentre(kCarried), carrying);
                ASSERT_TRUE(Unit1::Placed[kCarried]) << what;
                game.Release(target, button);
            }

            const bool home = c.lands == Lands::Home;
            const Unit1::TPoint wanted = home ? Unit1::HomePos[kCarried] : Unit1::TargetPos[kCarried];
            const std::string carried = std::string("the carried bug 2 belongs ") +
                                        (home ? "at its own home" : "on its own slot") + " when " + what;
            EXPECT_EQ(game.bug(kCarried).Left(), wanted.X) << carried;
            EXPECT_EQ(game.bug(kCarried).Top(), wanted.Y) << carried;
            EXPECT_EQ(Unit1::Placed[kCarried], !home) << carried;
            for (int other = 1; other <= Unit1::kBugCount; ++other) {
                if (other != kCarried) {
                    const std::string when = "bug " + std::to_string(other) + " must stay home, unplaced, when " + what;
                    EXPECT_EQ(game.bug(other).Left(), Unit1::HomePos[other].X) << when;
                    EXPECT_EQ(game.bug(other).Top(), Unit1::HomePos[other].Y) << when;
                    EXPECT_FALSE(Unit1::Placed[other]) << when;
                }
            }
            EXPECT_FALSE(Unit1::Dragging) << what;
            EXPECT_FALSE(game.form().Timer1->Enabled()) << what;
            EXPECT_FALSE(game.MarkersVisible()) << what;
            EXPECT_FALSE(game.app().Terminated()) << what;
            EXPECT_FALSE(game.system.captured()) << "the mouse is still captured after " << what;
        }
    }
}

TEST(DroppingHome, PlayAgainRestoresTheHomeRecordedByTheLastReadOfPlaces) {
    GameSession game({1366, 768});
    // No temporary folder at first: the sound copy fails and the start-up step
    // runs again at every tick, reading the places again.
    const auto missing = game.scratch() / "not yet";
    game.system.environment["TEMP"] = missing.string();
    game.StartAndSettle();
    ASSERT_EQ(game.system.error_box_texts.size(), 1u);
    game.Drag(game.BugCentre(1), game.SlotCentre(1));
    ASSERT_TRUE(Unit1::Placed[1]);
    std::filesystem::create_directory(missing);
    game.RunFor(1000);
    ASSERT_FALSE(game.form().Timer2->Enabled());
    // Bug 1 sat on its slot when the places were read: that is now its home.
    EXPECT_EQ(Unit1::HomePos[1].X, Unit1::TargetPos[1].X);
    EXPECT_EQ(Unit1::HomePos[1].Y, Unit1::TargetPos[1].Y);
    game.Drag(game.BugCentre(1), {100, 100});
    EXPECT_EQ(game.form().ImageBug1->Left(), Unit1::TargetPos[1].X);

    game.AnswerDialogWhenShown(1);
    game.PlaceAllBugs();
    EXPECT_EQ(game.form().ImageBug1->Left(), Unit1::TargetPos[1].X);
    EXPECT_EQ(game.form().ImageBug2->Left(), 1204);
}

}  // namespace
