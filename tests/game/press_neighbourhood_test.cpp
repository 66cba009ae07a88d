// A press takes the bug a child sees there: on a short screen, where the
// bugs at home overlap, the bug whose body shows over most of a fingertip's
// patch around the point, not the one whose thin leg or feeler crosses that
// body at the very pixel. Judged on the screen as shown (the pixels each bug
// shows with nothing of another drawn over them), not on the pictures' alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/game_session.h"
#include "tests/support/shown_pixels.h"
#include "tests/support/worked_places.h"
#include "widgets/press_target.h"

namespace {

using platform::Point;
using platform::Size;
using test_support::GameSession;
using test_support::ShownPixels;

std::vector<ShownPixels> EachBugShown(GameSession& game) {
    std::vector<ShownPixels> shown;
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        shown.emplace_back(game, game.bug(i));
    }
    return shown;
}

TEST(PressNeighbourhood, IsAFingertipAbout7MillimetresWideOr40PixelsWhereTheDensityIsUnknown) {
    const struct {
        int dpi;
        int diameter;
    } cases[] = {{0, 40}, {96, 26}, {120, 33}, {144, 40}, {192, 53}, {288, 79}};
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::FingertipDiameter(c.dpi), c.diameter) << c.dpi << " dpi";
    }
}

// Where a neighbour's leg or feeler crosses the middle of a bug's body (most
// of a fingertip's patch around the point shows that bug), a press takes the
// bug, though the pixel under the point shows the neighbour.
TEST(PressNeighbourhood, ALegCrossingTheMiddleOfABugsBodyLeavesThePressToThatBug) {
    const struct {
        Size screen;
        int dpi;
    } cases[] = {{{800, 480}, 0}, {{800, 480}, 133}, {{1024, 600}, 0}, {{1024, 600}, 96}, {{1366, 768}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.w << "x" << c.screen.h << " at " << c.dpi << " dpi");
        GameSession game(c.screen, c.dpi);
        game.StartAndSettle();
        const std::vector<ShownPixels> shown = EachBugShown(game);
        const int fingertip = widgets::FingertipDiameter(c.dpi);
        int crossings = 0;
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            const platform::Rect box = game.bug(i).BoundsRect();
            const ShownPixels& body = shown[static_cast<size_t>(i - 1)];
            for (int y = box.y; y < box.bottom(); ++y) {
                for (int x = box.x; x < box.right(); ++x) {
                    const Point p{x, y};
                    int neighbour = 0;
                    for (int j = 1; j <= Unit1::kBugCount; ++j) {
                        neighbour = j != i && shown[static_cast<size_t>(j - 1)].At(p) ? j : neighbour;
                    }
                    if (neighbour == 0 || !game.bug(i).ShowsAt(p)) {
                        continue;
                    }
                    if (body.CountWithin(p, fingertip) * 4 < ShownPixels::DiscArea(fingertip) * 3) {
                        continue;
                    }
                    ++crossings;
                    EXPECT_EQ(game.form().ControlAtPos(p), &game.bug(i))
                        << "bug " << neighbour << "'s pixel at " << x << "," << y << " in the middle of bug " << i;
                }
            }
        }
        if (c.screen.h < 768) {
            EXPECT_GT(crossings, 0) << "no leg crosses a bug's body here: the case tests nothing";
        }
    }
}

// The points the end-to-end cases press on the touch screen: each is a
// neighbour's pixel, and the press takes the bug named.
TEST(PressNeighbourhood, TheWorkedLegCrossingsShowANeighbourAndTakeTheBugNamed) {
    for (const Size screen : {Size{800, 480}, Size{1024, 600}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        GameSession game(screen);
        game.StartAndSettle();
        const std::vector<ShownPixels> shown = EachBugShown(game);
        for (const auto& crossing : test_support::WorkedLegCrossings(screen)) {
            const widgets::TComponent* named = game.form().FindComponent(crossing.control);
            int seen = 0;
            for (int j = 1; j <= Unit1::kBugCount; ++j) {
                seen = shown[static_cast<size_t>(j - 1)].At(crossing.at) ? j : seen;
            }
            EXPECT_TRUE(seen != 0 && static_cast<const widgets::TComponent*>(&game.bug(seen)) != named)
                << crossing.control << ": no neighbour's leg shows there";
            EXPECT_EQ(static_cast<const widgets::TComponent*>(game.form().ControlAtPos(crossing.at)), named)
                << crossing.control;
        }
    }
}

// The rule before fingertips counted: the box on top, but a see-through
// pixel of a bug passes the press to a bug beneath that shows there.
const widgets::TControl* ByThePixel(const std::vector<widgets::TControl*>& controls, Point p) {
    const auto under = [p](const widgets::TControl* c) { return c->Visible() && c->BoundsRect().contains(p); };
    const auto top = std::find_if(controls.rbegin(), controls.rend(), under);
    if (top == controls.rend()) {
        return nullptr;
    }
    if ((*top)->OnMouseDown && !(*top)->ShowsAt(p)) {
        for (auto it = std::next(top); it != controls.rend(); ++it) {
            if (under(*it) && (*it)->OnMouseDown && (*it)->ShowsAt(p)) {
                return *it;
            }
        }
    }
    return *top;
}

// From the rows of the design's column up (869 for five bugs) the homes only
// touch: their boxes share two rows, where neither bug shows. Wherever a bug
// shows, a press goes where it always went; in that see-through seam it may
// now go to the nearer body.
TEST(PressNeighbourhood, FromTallScreensUpNothingAChildCouldNoticeChanges) {
    const int rows = test_support::DesignColumnRows();
    for (const Size screen :
         {Size{1366, rows}, Size{1440, std::max(900, rows)}, Size{1280, std::max(1024, rows)}, Size{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        GameSession game(screen);
        game.StartAndSettle();
        const auto& controls = game.form().Controls();
        for (int i = 1; i <= Unit1::kBugCount; ++i) {
            const platform::Rect box = game.bug(i).BoundsRect();
            for (int y = box.y - 2; y < box.bottom() + 2; ++y) {
                for (int x = box.x - 2; x < box.right() + 2; ++x) {
                    const Point p{x, y};
                    bool a_bug_shows = false;
                    for (int j = 1; j <= Unit1::kBugCount; ++j) {
                        a_bug_shows = a_bug_shows || (game.bug(j).BoundsRect().contains(p) && game.bug(j).ShowsAt(p));
                    }
                    int boxes = 0;
                    for (int j = 1; j <= Unit1::kBugCount; ++j) {
                        boxes += game.bug(j).BoundsRect().contains(p) ? 1 : 0;
                    }
                    if (a_bug_shows || boxes < 2) {
                        ASSERT_EQ(game.form().ControlAtPos(p), ByThePixel(controls, p)) << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
