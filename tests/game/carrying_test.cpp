// Carrying a bug: the press, the follow ticks with their dead band, the
// markers, and the drawing order while carrying.
#include <gtest/gtest.h>

#include "tests/support/game_session.h"
#include "tests/support/shown_pixels.h"
#include "tests/support/worked_places.h"
#include "widgets/press_target.h"

namespace {

using platform::MouseButton;
using platform::Point;
using test_support::GameSession;
using test_support::Hue;
using test_support::HueOf;

class Carrying : public ::testing::Test {
protected:
    void SetUp() override { game.StartAndSettle(); }
    GameSession game{{1366, 768}};
};

TEST_F(Carrying, APressStartsTheCarryAndShowsTheMarkers) {
    game.Drag(game.BugCentre(2), {600, 400});  // a miss: markers hidden after it
    ASSERT_FALSE(game.MarkersVisible());
    game.Press(game.BugCentre(3));
    EXPECT_TRUE(Unit1::Dragging);
    EXPECT_EQ(Unit1::DraggedBug, game.form().ImageBug3);
    EXPECT_TRUE(game.form().Timer1->Enabled());
    EXPECT_TRUE(game.MarkersVisible());
}

TEST_F(Carrying, TheBugMovesOnlyWhenThePointerLeavesTheDeadBand) {
    // Offsets of the pointer from the bug's centre at the press; the bug
    // jumps when more than 15 pixels off in either direction.
    const struct {
        int dx, dy;
        bool moves;
    } cases[] = {
        {0, 0, false}, {15, 0, false}, {0, -15, false}, {-15, 15, false},
        {16, 0, true}, {0, 16, true},  {-16, 0, true},  {0, -16, true},
    };
    for (const auto& c : cases) {
        const Point centre = game.BugCentre(1);
        game.Press({centre.x + c.dx, centre.y + c.dy});
        game.RunFor(30);
        const int left = game.form().ImageBug1->Left();
        const int top = game.form().ImageBug1->Top();
        if (c.moves) {
            EXPECT_EQ(left, 1204 + c.dx) << c.dx << "," << c.dy;
            EXPECT_EQ(top, 0 + c.dy) << c.dx << "," << c.dy;
        } else {
            EXPECT_EQ(left, 1204) << c.dx << "," << c.dy;
            EXPECT_EQ(top, 0) << c.dx << "," << c.dy;
        }
        game.Release(game.BugCentre(1));  // a miss: back home
        game.form().ImageBug1->SetLeft(1204);
        game.form().ImageBug1->SetTop(0);
    }
}

TEST_F(Carrying, TheBugFollowsThePointerCentredUnderIt) {
    game.Press(game.BugCentre(4));
    game.MoveTo({700, 300});
    game.MoveTo({650, 320});
    EXPECT_EQ(game.form().ImageBug4->Left(), 650 - 75);
    EXPECT_EQ(game.form().ImageBug4->Top(), 320 - 76);
    // A small move stays inside the dead band.
    game.MoveTo({660, 330});
    EXPECT_EQ(game.form().ImageBug4->Left(), 650 - 75);
}

// A move is followed at once, by the tick's rule, before the next tick.
TEST_F(Carrying, AMoveBetweenTwoTicksIsFollowedByTheTicksRule) {
    const Point centre = game.BugCentre(5);
    const int home_left = game.form().ImageBug5->Left();
    const int home_top = game.form().ImageBug5->Top();
    game.Press(centre);
    // Offsets of the pointer from the bug's centre, each moved to with no
    // time passing, so that no tick can come between the move and the check.
    const struct {
        int dx, dy;
        bool moves;
    } cases[] = {
        {10, -15, false},
        {-200, 40, true},
        {-200 + 15, 40 - 15, false},
    };
    int left = home_left, top = home_top;
    for (const auto& c : cases) {
        const uint64_t now = game.system.now_ms();
        game.system.move_to({centre.x + c.dx, centre.y + c.dy});
        game.Pump();
        ASSERT_EQ(game.system.now_ms(), now);
        if (c.moves) {
            left = home_left + c.dx;
            top = home_top + c.dy;
        }
        EXPECT_EQ(game.form().ImageBug5->Left(), left) << c.dx << "," << c.dy;
        EXPECT_EQ(game.form().ImageBug5->Top(), top) << c.dx << "," << c.dy;
    }
}

TEST_F(Carrying, ACarriedBugPassesBelowTheLabelAndTheExitPictureAndAboveTheFlower) {
    game.Press(game.BugCentre(1));
    game.MoveTo({1253, 709});  // over the exit picture's centre
    game.RunFor(30);
    platform::Bitmap shot = game.system.screenshot();
    EXPECT_EQ(HueOf(shot.at(1253 - 40, 709)), Hue::Orange);

    game.MoveTo({700, 200});  // over the flower
    game.RunFor(30);
    shot = game.system.screenshot();
    // The bug covers the flower: its yellow wing cases show where the blue petal was.
    int yellow = 0;
    for (int x = 680; x < 720; ++x) {
        yellow += HueOf(shot.at(x, 200)) == Hue::Yellow ? 1 : 0;
    }
    EXPECT_GT(yellow, 10);
}

TEST(CarryingAtStart, APressBeforeThePlacesAreKnownStartsNoCarry) {
    GameSession game({1366, 768});
    const platform::Rect home = test_support::WorkedPlaceOf("ImageBug2").At({1366, 768});
    game.Start();
    game.Press(game.BugCentre(2));
    game.MoveTo({40, 40});
    game.RunFor(100);
    EXPECT_FALSE(Unit1::Dragging);
    EXPECT_FALSE(game.form().Timer1->Enabled());
    EXPECT_EQ(game.form().ImageBug2->Left(), home.x);
    // The release finds no carried bug and does nothing: no move, markers unchanged.
    game.Release({40, 40});
    EXPECT_EQ(game.form().ImageBug2->Left(), home.x);
    EXPECT_EQ(game.form().ImageBug2->Top(), home.y);
    EXPECT_TRUE(game.MarkersVisible());
    // Once the places are known, the bug goes back to its real home after a miss.
    game.RunFor(1000);
    game.Drag(game.BugCentre(2), {40, 40});
    EXPECT_EQ(game.form().ImageBug2->Left(), home.x);
    EXPECT_EQ(game.form().ImageBug2->Top(), home.y);
}

TEST_F(Carrying, EveryFurtherPressGoesToTheHeldBug) {
    game.Press(game.BugCentre(2));
    game.MoveTo(game.BugCentre(3));
    game.system.press(MouseButton::Right);
    game.Pump();
    EXPECT_EQ(Unit1::DraggedBug, game.form().ImageBug2);
}

}  // namespace

namespace {

// Where homes overlap on a short screen, the box of a bug drawn later lies
// over the top of the one before, its corners see-through. A press on the
// body a child sees must take that bug, not the one whose corner lies over
// it: wherever the bug's colour shows and more of its body than of the one
// above lies under a fingertip there (nearer the edge of what shows, the
// fingertip covers the neighbour more, and that one is taken).
TEST(CarryingOnShortScreens, APressOnTheBodyThatShowsTakesThatBug) {
    for (const platform::Size screen : {platform::Size{1024, 600}, platform::Size{1366, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        GameSession game(screen);
        game.StartAndSettle();
        const platform::Bitmap shown = game.system.screenshot();
        const int fingertip = widgets::FingertipDiameter(0);
        int tried = 0;
        for (int i = 1; i < Unit1::kBugCount; ++i) {
            const test_support::ShownPixels body(game, game.bug(i));
            const test_support::ShownPixels body_above(game, game.bug(i + 1));
            const widgets::TImage& above = game.bug(i + 1);
            // Down the middle of bug i, the rows where the box above covers it
            // and yet bug i's own colour shows.
            const int x = game.bug(i).Left() + game.bug(i).Width() / 2;
            for (int y = above.Top(); y < game.bug(i).Top() + game.bug(i).Height(); y += 3) {
                if (HueOf(shown.at(x, y)) != test_support::kBugHues[i - 1] ||
                    body.CountWithin({x, y}, fingertip) <= body_above.CountWithin({x, y}, fingertip)) {
                    continue;
                }
                ++tried;
                game.Press({x, y});
                EXPECT_EQ(Unit1::DraggedBug, &game.bug(i)) << "pressed at " << x << "," << y;
                game.Release({x, y});
            }
        }
        if (screen.h < test_support::DesignColumnRows()) {
            EXPECT_GT(tried, 0) << "no bug shows under the box of the bug above it: the case tests nothing";
        }
    }
}

}  // namespace
