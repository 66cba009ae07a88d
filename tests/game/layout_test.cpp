// Where every control of the main window lies for a screen of any size.
#include <gtest/gtest.h>

#include "tests/support/game_session.h"

namespace {

using platform::Rect;
using test_support::GameSession;

struct Placement {
    const char* control;
    Rect r1920;
    Rect r1366;
    Rect r1032;
    Rect r1024;
};

// The places a person measures on screen at four screen sizes.
const Placement kPlaces[] = {
    {"ImageBackground", {0, 0, 1920, 1080}, {0, 0, 1366, 768}, {0, 0, 1032, 864}, {0, 0, 1024, 768}},
    {"ImageMain", {584, 165, 752, 748}, {307, 9, 752, 748}, {140, 57, 752, 748}, {136, 9, 752, 748}},
    {"ImageSvet1", {936, 650, 150, 150}, {659, 494, 150, 150}, {492, 542, 150, 150}, {488, 494, 150, 150}},
    {"ImageSvet2", {1070, 463, 150, 150}, {793, 307, 150, 150}, {626, 355, 150, 150}, {622, 307, 150, 150}},
    {"ImageSvet3", {927, 285, 150, 150}, {650, 129, 150, 150}, {483, 177, 150, 150}, {479, 129, 150, 150}},
    {"ImageSvet4", {682, 346, 150, 150}, {405, 190, 150, 150}, {238, 238, 150, 150}, {234, 190, 150, 150}},
    {"ImageSvet5", {679, 583, 150, 150}, {402, 427, 150, 150}, {235, 475, 150, 150}, {231, 427, 150, 150}},
    {"ImageBug1", {1758, 0, 150, 152}, {1204, 0, 150, 152}, {870, 0, 150, 152}, {862, 0, 150, 152}},
    {"ImageBug2", {1758, 152, 150, 152}, {1204, 152, 150, 152}, {870, 152, 150, 152}, {862, 152, 150, 152}},
    {"ImageBug3", {1758, 302, 150, 152}, {1204, 302, 150, 152}, {870, 302, 150, 152}, {862, 302, 150, 152}},
    {"ImageBug4", {1758, 456, 150, 152}, {1204, 456, 150, 152}, {870, 456, 150, 152}, {862, 456, 150, 152}},
    {"ImageBug5", {1758, 608, 150, 152}, {1204, 608, 150, 152}, {870, 608, 150, 152}, {862, 608, 150, 152}},
    {"Image1", {1707, 971, 201, 100}, {1153, 659, 201, 100}, {819, 755, 201, 100}, {811, 659, 201, 100}},
    {"Label1", {176, 8, 1552, 40}, {176, 8, 998, 40}, {176, 8, 664, 40}, {176, 8, 656, 40}},
    {"Image2", {8, 888, 184, 185}, {8, 576, 184, 185}, {8, 672, 184, 185}, {8, 576, 184, 185}},
    {"Image3", {0, 0, 184, 128}, {0, 0, 184, 128}, {0, 0, 184, 128}, {0, 0, 184, 128}},
};

class LayoutAtScreenSize : public ::testing::TestWithParam<platform::Size> {};

TEST_P(LayoutAtScreenSize, EveryControlLiesAtItsPlace) {
    const platform::Size screen = GetParam();
    GameSession game(screen);
    game.Start();
    for (const Placement& p : kPlaces) {
        auto* control = dynamic_cast<widgets::TControl*>(game.form().FindComponent(p.control));
        ASSERT_NE(control, nullptr) << p.control;
        // Hidden controls are placed when they are shown.
        control->SetVisible(true);
        const Rect expected = screen.w == 1920 ? p.r1920 : screen.w == 1366 ? p.r1366 : screen.w == 1032 ? p.r1032 : p.r1024;
        EXPECT_EQ(control->BoundsRect(), expected) << p.control << " at " << screen.w << "x" << screen.h;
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
