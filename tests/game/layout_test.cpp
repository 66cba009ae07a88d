// Where every control of the main window lies for a screen of any size.
#include <gtest/gtest.h>

#include "tests/support/game_session.h"
#include "tests/support/worked_places.h"

namespace {

using platform::Rect;
using test_support::GameSession;
using test_support::kWorkedPlaces;

class LayoutAtScreenSize : public ::testing::TestWithParam<platform::Size> {};

TEST_P(LayoutAtScreenSize, EveryControlLiesAtItsPlace) {
    const platform::Size screen = GetParam();
    GameSession game(screen);
    game.Start();
    for (const auto& p : kWorkedPlaces) {
        auto* control = dynamic_cast<widgets::TControl*>(game.form().FindComponent(p.control));
        ASSERT_NE(control, nullptr) << p.control;
        // Hidden controls are placed when they are shown.
        control->SetVisible(true);
        EXPECT_EQ(control->BoundsRect(), p.At(screen)) << p.control << " at " << screen.w << "x" << screen.h;
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedSizes, LayoutAtScreenSize,
                         ::testing::Values(platform::Size{1920, 1080}, platform::Size{1366, 768},
                                           platform::Size{1032, 864}, platform::Size{1024, 768}));

TEST(Layout, FlowerFollowsTheProportionalRuleForOddSizes) {
    // (W + 1) div 2 - 376 across and (431 H + 432) div 864 - 374 down.
    for (const platform::Size screen : {platform::Size{1365, 767}, platform::Size{1601, 901}, platform::Size{800, 600}}) {
        GameSession game(screen);
        game.Start();
        EXPECT_EQ(game.form().ImageMain->Left(), (screen.w + 1) / 2 - 376) << screen.w;
        EXPECT_EQ(game.form().ImageMain->Top(), (431 * screen.h + 432) / 864 - 374) << screen.h;
    }
}

TEST(Layout, SizeChangeKeepsAMovedBugAtItsLastDistanceFromTheRightEdge) {
    GameSession game({1366, 768});
    game.Start();
    game.form().ImageBug2->SetLeft(1000);
    game.form().ImageBug2->SetTop(300);
    game.system.resize_screen({1920, 1080});
    game.Pump();

    EXPECT_EQ(game.form().ClientSize(), (platform::Size{1920, 1080}));
    // Moved: 366 - 150 = 216 from the right edge, same top.
    EXPECT_EQ(game.form().ImageBug2->BoundsRect(), (Rect{1920 - 216 - 150, 300, 150, 152}));
    // Never moved: the design margin of 12 pixels.
    EXPECT_EQ(game.form().ImageBug1->BoundsRect(), (Rect{1758, 0, 150, 152}));
    // The flower and its markers follow the new size.
    EXPECT_EQ(game.form().ImageMain->BoundsRect(), (Rect{584, 165, 752, 748}));
    EXPECT_EQ(game.form().ImageSvet1->BoundsRect(), (Rect{936, 650, 150, 150}));
    EXPECT_EQ(game.form().Image1->BoundsRect(), (Rect{1707, 971, 201, 100}));
}

}  // namespace
