// Where every control of the main window lies for a screen of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/bug_drawing.h"
#include "tests/support/game_session.h"
#include "tests/support/shown_pixels.h"
#include "tests/support/worked_places.h"

namespace {

using platform::Rect;
using test_support::GameSession;
using test_support::ShownPixels;
using test_support::WorkedPlaces;

std::string SizeText(platform::Size screen) { return std::to_string(screen.w) + "x" + std::to_string(screen.h); }

// A fingertip's width of a bug: feelers and legs, a few pixels wide, are
// no place a child can press.
constexpr int kFingertip = 20;
// The rows of shell a child needs to find and hit a bug.
constexpr int kRowsAChildCanHit = 40;
// Under 600 rows the bug column goes by the shells a child sees, not by the
// bugs' boxes.
constexpr int kShortestBoxRuleScreen = 600;

class LayoutAtScreenSize : public ::testing::TestWithParam<platform::Size> {};

TEST_P(LayoutAtScreenSize, EveryControlLiesAtItsPlace) {
    const platform::Size screen = GetParam();
    GameSession game(screen);
    game.Start();
    for (const auto& p : WorkedPlaces()) {
        auto* control = dynamic_cast<widgets::TControl*>(game.form().FindComponent(p.control));
        ASSERT_NE(control, nullptr) << p.control;
        // Hidden controls are placed when they are shown.
        control->SetVisible(true);
        EXPECT_EQ(control->BoundsRect(), p.At(screen)) << p.control << " at " << screen.w << "x" << screen.h;
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedSizes, LayoutAtScreenSize, ::testing::ValuesIn(test_support::WorkedSizes()));

// The worked places are the end-to-end board's and the benchmarks' picture of
// the window too: a control left out of them, a bug drawn in another order
// or a press that misses would go unseen there.
TEST(WorkedPlaces, NameEveryControlOfTheMainWindowAndItsBugsInTheOrderTheyAreDrawn) {
    GameSession game;
    game.Start();
    for (const widgets::TControl* control : game.form().Controls()) {
        EXPECT_NO_THROW(test_support::WorkedPlaceOf(control->Name)) << control->Name << " has no worked place";
    }
    EXPECT_EQ(test_support::BugsInDrawingOrder(game), test_support::BugDrawingOrder());
}

TEST(WorkedPlaces, EveryPointTheWayOutBenchmarkPressesReachesItsControl) {
    const platform::Size screen{1366, 768};
    GameSession game(screen);
    game.StartAndSettle();
    for (const auto& press : test_support::WorkedPresses(screen)) {
        const widgets::TControl* hit = game.form().ControlAtPos(press.at);
        EXPECT_EQ(hit, game.form().FindComponent(press.control))
            << "a press at " << press.at.x << "," << press.at.y << " reaches " << (hit ? hit->Name : "nothing")
            << ", not " << press.control;
    }
}

TEST(Layout, FlowerFollowsTheProportionalRuleForOddSizes) {
    // (W + 1) div 2 - 376 across and (431 H + 432) div 864 - 374 down.
    for (const platform::Size screen :
         {platform::Size{1365, 767}, platform::Size{1601, 901}, platform::Size{800, 600}}) {
        GameSession game(screen);
        game.Start();
        EXPECT_EQ(game.form().ImageMain->Left(), (screen.w + 1) / 2 - 376) << screen.w;
        EXPECT_EQ(game.form().ImageMain->Top(), (431 * screen.h + 432) / 864 - 374) << screen.h;
    }
}

// The short-screen guards hold whichever bug the window's description draws
// over which: as shipped, and each over the one above it, as a longer column
// is drawn and the column closes up another way.
class ShortScreens : public ::testing::TestWithParam<test_support::BugDrawing> {
protected:
    // Starts `game` with its bugs drawn as this case says.
    void Start(GameSession& game) {
        test_support::DescribeBugDrawing(game, GetParam());
        game.StartAndSettle();
        std::vector<int> expected(Unit1::kBugCount);
        std::iota(expected.begin(), expected.end(), 1);
        if (GetParam() == test_support::BugDrawing::AsShipped) {
            expected = test_support::BugDrawingOrder();
        }
        EXPECT_EQ(test_support::BugsInDrawingOrder(game), expected) << "the bugs are drawn in another order";
    }
};

INSTANTIATE_TEST_SUITE_P(BugDrawings, ShortScreens,
                         ::testing::Values(test_support::BugDrawing::AsShipped,
                                           test_support::BugDrawing::EachOverTheOneAbove),
                         [](const auto& info) { return test_support::NameOf(info.param); });

TEST_P(ShortScreens, EveryBugShowsAWideStripAboveTheExitPictureAndTallScreensKeepTheDesign) {
    // The column's place across at this width, and the design's tops, which
    // the tall worked screen keeps.
    const auto bug_place = [](int i, platform::Size screen) {
        return test_support::WorkedPlaceOf("ImageBug" + std::to_string(i)).At(screen);
    };
    const platform::Size tall = test_support::WorkedSizes().front();  // the design's column
    const int design_column = test_support::DesignColumnRows();
    ASSERT_LE(design_column, tall.h) << "the tall worked screen shows the design's column";
    for (const int height : {600, 650, 720, 768, 800, 864, design_column - 1, design_column, 900, 1080}) {
        GameSession game({1366, height});
        Start(game);
        const std::string at = " at 1366x" + std::to_string(height);
        const Rect exit = game.form().Image1->BoundsRect();
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            const widgets::TImage& bug = game.bug(i);
            EXPECT_LE(bug.Top() + bug.Height(), exit.y) << "bug " << i << " reaches under the exit picture" << at;
            EXPECT_EQ(bug.Left(), bug_place(i, {1366, 768}).x) << "bug " << i << at;
            if (i > 1) {
                EXPECT_GT(bug.Top(), game.bug(i - 1).Top()) << "bug " << i << " is out of order" << at;
            }
            // What a press can reach down the bug's middle.
            int reachable = 0;
            for (int y = bug.Top(); y < bug.Top() + bug.Height(); ++y) {
                reachable += game.form().ControlAtPos({bug.Left() + 75, y}) == &bug ? 1 : 0;
            }
            EXPECT_GE(reachable, 60) << "bug " << i << " shows only a sliver" << at;
            if (height >= design_column) {
                EXPECT_EQ(bug.Top(), bug_place(i, tall).y) << "bug " << i << at;
            }
        }
        // The column reaches from the top edge down to the exit picture.
        EXPECT_EQ(game.bug(1).Top(), 0) << "bug 1 does not start at the top edge" << at;
        if (height < design_column) {
            const widgets::TImage& bottom = game.bug(Unit1::kBugCount);
            EXPECT_EQ(bottom.Top() + bottom.Height(), exit.y)
                << "the bottom bug does not rest on the exit picture" << at;
        }
    }
}

// Screens under 600 rows and the 600-row netbook: the 7-inch panel (800 x 480
// and 854 x 480), the 1024 x 576 netbook, and the heights in between.
constexpr platform::Size kShortScreens[] = {{800, 480},  {854, 480}, {800, 500}, {800, 540},
                                            {1024, 576}, {800, 599}, {1024, 600}};

TEST_P(ShortScreens, EveryBugShowsABandAFingertipCanHitTheCaptionTheExitPictureAndEverySlotShowWhole) {
    // The caption's whole line, as a wide screen shows it.
    int caption_width = 0;
    {
        GameSession wide({1366, 768});
        wide.StartAndSettle();
        caption_width = ShownPixels(wide, *wide.form().Label1).Bounds().w;
    }
    for (const platform::Size screen : kShortScreens) {
        GameSession game(screen);
        Start(game);
        const std::string at = " at " + SizeText(screen);
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            EXPECT_GE(ShownPixels(game, game.bug(i)).RowsWithRun(kFingertip), kRowsAChildCanHit)
                << "bug " << i << " shows only a sliver" << at;
        }
        if (screen.h < kShortestBoxRuleScreen) {
            // The column takes every row from the top edge, where bug 1's
            // feelers begin, to the exit picture, where the bottom bug's
            // shell ends, its legs behind it.
            EXPECT_EQ(ShownPixels(game, game.bug(1)).Bounds().y, 0) << "bug 1 shows below the top edge" << at;
            const Rect bottom = ShownPixels(game, game.bug(Unit1::kBugCount)).Bounds();
            EXPECT_EQ(bottom.y + bottom.h, game.form().Image1->Top())
                << "the bottom bug does not rest on the exit picture" << at;
        }

        // The exit picture keeps its corner and nothing is drawn over it.
        const widgets::TImage& exit = *game.form().Image1;
        EXPECT_EQ(exit.BoundsRect(), (Rect{screen.w - 213, screen.h - 109, 201, 100})) << at;
        const auto& controls = game.form().Controls();
        for (auto it = std::find(controls.begin(), controls.end(), &exit) + 1; it != controls.end(); ++it) {
            EXPECT_FALSE((*it)->Visible() && !widgets::Intersect((*it)->BoundsRect(), exit.BoundsRect()).empty())
                << (*it)->Name << " covers the exit picture" << at;
        }

        EXPECT_EQ(ShownPixels(game, *game.form().Label1).Bounds().w, caption_width) << "the caption is cut" << at;

        // Every question mark inside the screen, none of it under the caption,
        // a bug or the exit picture.
        const Rect whole_screen{0, 0, screen.w, screen.h};
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            widgets::TImage& marker = game.marker(i);
            EXPECT_EQ(widgets::Intersect(marker.BoundsRect(), whole_screen), marker.BoundsRect())
                << "slot " << i << " reaches off the screen" << at;
            int uncovered = 0;
            {
                const test_support::NothingAbove clear(game, marker);
                uncovered = ShownPixels(game, marker).Count();
            }
            EXPECT_GT(uncovered, 1000) << "slot " << i << at;
            EXPECT_EQ(ShownPixels(game, marker).Count(), uncovered) << "slot " << i << " is partly covered" << at;
        }
    }
}

TEST_P(ShortScreens, APressOnTheMiddleOfWhatShowsOfABugTakesThatBug) {
    for (const int height : {480, 481, 500, 540, 576, 599, 600, 650, 700, 768, 800, 868}) {
        GameSession game({1024, height});
        Start(game);
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            const platform::Point aim = ShownPixels(game, game.bug(i)).MiddleOfDensestBand(kRowsAChildCanHit);
            const widgets::TControl* hit = game.form().ControlAtPos(aim);
            EXPECT_EQ(hit, &game.bug(i)) << "bug " << i << " at 1024x" << height << ", pressed at " << aim.x << ","
                                         << aim.y << ", reached " << (hit ? hit->Name : "nothing");
        }
    }
}

TEST_P(ShortScreens, OnThe7InchPanelABugDroppedOnItsSlotSitsInItsMiddleAndIsTakenAgain) {
    GameSession game({800, 480});
    Start(game);
    const auto sits_on_its_slot = [&](int i) {
        // Centred on the smaller slot, to the pixel the odd row of the bug allows.
        const platform::Point bug = GameSession::CentreOf(game.bug(i));
        const platform::Point slot = GameSession::CentreOf(game.marker(i));
        EXPECT_TRUE(Unit1::Placed[i]) << "bug " << i;
        EXPECT_EQ(bug.x, slot.x) << "bug " << i;
        EXPECT_EQ(bug.y, slot.y + 1) << "bug " << i;
    };
    const auto take_again = [&](int i) {
        game.Press(ShownPixels(game, game.bug(i)).MiddleOfDensestBand(kRowsAChildCanHit));
        EXPECT_TRUE(Unit1::Dragging) << "bug " << i;
        EXPECT_EQ(Unit1::DraggedBug, &game.bug(i)) << "bug " << i;
    };
    // The last bug alone first: its drop among all the others placed ends the round.
    constexpr int last = Unit1::kBugCount;
    game.Drag(game.GrabPoint(last), game.SlotCentre(last));
    sits_on_its_slot(last);
    take_again(last);
    game.Release({20, 470});
    EXPECT_FALSE(Unit1::Placed[last]);
    for (int i = 1; i < last; ++i) {
        game.Drag(game.GrabPoint(i), game.SlotCentre(i));
        sits_on_its_slot(i);
    }
    for (int i = 1; i < last; ++i) {
        take_again(i);
        game.Release(game.SlotCentre(i));
        sits_on_its_slot(i);
    }
    bool round_ended = false;
    game.WhenDialogShown([&] {
        round_ended = true;
        sits_on_its_slot(last);
        game.ClickDialogButton(1);
    });
    game.Drag(game.GrabPoint(last), game.SlotCentre(last));
    EXPECT_TRUE(round_ended);
}

TEST(Layout, ASizeChangeSendsEveryBugButTheCarriedOneToItsHomeOrSlotForTheNewSize) {
    GameSession game({1920, 1080});
    game.StartAndSettle();
    game.Drag(game.GrabPoint(2), game.SlotCentre(2));
    ASSERT_TRUE(Unit1::Placed[2]);
    game.Press(game.GrabPoint(3));
    game.MoveTo({600, 400});
    ASSERT_TRUE(Unit1::Dragging);

    const platform::Size small{1024, 600};
    game.system.resize_screen(small);
    game.Pump();

    ASSERT_EQ(game.form().ClientSize(), small);
    const auto place = [&](const char* name) { return test_support::WorkedPlaceOf(name).At(small); };
    EXPECT_EQ(game.bug(2).BoundsRect(), (Rect{place("ImageSvet2").x, place("ImageSvet2").y, 150, 152}));
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        if (i != 2 && i != 3) {
            EXPECT_EQ(game.bug(i).BoundsRect(), place(("ImageBug" + std::to_string(i)).c_str())) << "bug " << i;
        }
    }
    // The carried bug stays in the hand; the tables know the new places.
    EXPECT_TRUE(Unit1::Dragging);
    EXPECT_EQ(Unit1::DraggedBug, &game.bug(3));
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        const Rect home = place(("ImageBug" + std::to_string(i)).c_str());
        const Rect slot = place(("ImageSvet" + std::to_string(i)).c_str());
        EXPECT_EQ(Rect(Unit1::HomePos[i].X, Unit1::HomePos[i].Y, 150, 152), home) << "home of bug " << i;
        EXPECT_EQ(Rect(Unit1::TargetPos[i].X, Unit1::TargetPos[i].Y, 150, 150), slot) << "slot of bug " << i;
    }

    // A miss sends the carried bug to its new home; a hit lands on the new slot.
    game.Release({500, 300});
    EXPECT_EQ(game.bug(3).BoundsRect(), place("ImageBug3"));
    game.Drag(game.GrabPoint(4), game.SlotCentre(4));
    EXPECT_EQ(game.bug(4).Left(), place("ImageSvet4").x);
    EXPECT_EQ(game.bug(4).Top(), place("ImageSvet4").y);
    EXPECT_TRUE(Unit1::Placed[4]);
}

// With no bug in the hand the markers are hidden through the size change and
// keep their old places until shown: the slots for the new size come from
// the layout all the same. The bug dropped last is still the one the game
// remembers carrying, and moves like any other.
TEST(Layout, ASizeChangeWithNoCarryMovesTheBugDroppedLastAndANewDropSnapsOnTheNewSlot) {
    const platform::Size large{1920, 1080};
    const platform::Size small{1366, 768};
    const auto place = [](const char* control, platform::Size screen) {
        return test_support::WorkedPlaceOf(control).At(screen);
    };
    // Where to let go of a bug for it to sit exactly on that slot.
    const auto onto = [&](const char* slot, platform::Size screen) {
        const Rect r = place(slot, screen);
        return GameSession::CentreFor({r.x, r.y});
    };
    const struct {
        const char* how;
        platform::Point release;  // where bug 2 is let go on the large screen
        const char* lands_on;     // where it sits on the small one
    } drops[] = {
        {"bug 2 dropped on its slot", onto("ImageSvet2", large), "ImageSvet2"},
        {"bug 2 dropped on the meadow", {300, 900}, "ImageBug2"},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.how);
        GameSession game(large);
        game.StartAndSettle();
        game.Drag(game.GrabPoint(2), drop.release);
        ASSERT_FALSE(Unit1::Dragging);
        ASSERT_FALSE(game.MarkersVisible());

        game.system.resize_screen(small);
        game.Pump();
        ASSERT_EQ(game.form().ClientSize(), small);
        const Rect landed = place(drop.lands_on, small);
        EXPECT_EQ(game.bug(2).BoundsRect(), (Rect{landed.x, landed.y, 150, 152}));

        // Dropped where the slot shows at the new size, bug 4 snaps onto it.
        const Rect slot = place("ImageSvet4", small);
        game.Drag(game.GrabPoint(4), onto("ImageSvet4", small));
        EXPECT_TRUE(Unit1::Placed[4]);
        EXPECT_EQ(game.bug(4).BoundsRect(), (Rect{slot.x, slot.y, 150, 152}));
    }
}

}  // namespace
