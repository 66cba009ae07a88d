// The composed scene as a person sees it, the mouse routing over it and the
// cursor shapes.
#include <gtest/gtest.h>

#include "tests/support/game_session.h"
#include "tests/support/worked_places.h"

namespace {

using platform::CursorShape;
using platform::Point;
using platform::Rect;
using test_support::GameSession;
using test_support::Hue;
using test_support::HueOf;

// The share of pixels of `hue` in `box` of the screenshot.
double ShareOf(const platform::Bitmap& shot, Rect box, Hue hue) {
    int count = 0;
    for (int y = box.y; y < box.bottom(); ++y) {
        for (int x = box.x; x < box.right(); ++x) {
            count += HueOf(shot.at(x, y)) == hue ? 1 : 0;
        }
    }
    return static_cast<double>(count) / (box.w * box.h);
}

TEST(Scene, ShowsMarkersBugsAndTheExitPictureInTheirColours) {
    GameSession game({1920, 1080});
    game.Start();
    const platform::Bitmap shot = game.system.screenshot();
    ASSERT_EQ(shot.width, 1920);

    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        // A white question mark stands on each slot.
        const Rect m = game.marker(i).BoundsRect();
        EXPECT_GT(ShareOf(shot, {m.x + 35, m.y + 16, 74, 114}, Hue::White), 0.12) << "marker " << i;
    }
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        const Rect b = game.bug(i).BoundsRect();
        EXPECT_GT(ShareOf(shot, {b.x + 40, b.y + 40, 70, 72}, test_support::kBugHues[i - 1]), 0.3) << "bug " << i;
    }
    const Rect exit = game.form().Image1->BoundsRect();
    EXPECT_GT(ShareOf(shot, exit, Hue::Orange), 0.4);
    // The purple caption sits in its band above the flower.
    EXPECT_GT(ShareOf(shot, game.form().Label1->BoundsRect(), Hue::Purple), 0.02);
}

TEST(Scene, PicturesAreFittedIntoTheirBoxes) {
    const platform::Size screen{1366, 768};
    GameSession game(screen);
    game.Start();
    auto& f = game.form();
    f.Image2->SetVisible(true);
    f.Image3->SetVisible(true);
    for (const auto& place : test_support::WorkedPlaces()) {
        const auto* image = dynamic_cast<const widgets::TImage*>(f.FindComponent(place.control));
        if (!image) {
            continue;  // the caption draws text, not a picture
        }
        const Rect box = place.At(screen);
        // Every picture fills its box but the card, which keeps its shape
        // at the box's left.
        const Rect drawn = image == f.Image2 ? Rect{box.x, box.y, 172, box.h} : box;
        EXPECT_EQ(image->DestRect(), drawn) << image->Name;
    }
}

TEST(Routing, TheLatestVisibleControlTakesThePress) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    // At 768 rows the lowest bug rests on the exit picture, the bug column's
    // middle crossing it: a press there lands on the exit picture and ends
    // the game.
    game.Press({1279, 700});
    game.Release({1279, 700});
    EXPECT_TRUE(game.app().Terminated());
}

TEST(Routing, TheLowestBugTakesAPressJustAboveTheExitPicture) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    game.Press({1279, game.form().Image1->Top() - 29});
    EXPECT_TRUE(Unit1::Dragging);
    EXPECT_EQ(Unit1::DraggedBug, &game.bug(Unit1::kBugCount));
}

TEST(Routing, HiddenControlsAreNotHit) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    // Image2 is hidden over the bottom-left corner; the background takes the press.
    game.Press({50, 700});
    game.Release({50, 700});
    EXPECT_FALSE(Unit1::Dragging);
    EXPECT_FALSE(game.app().Terminated());
}

TEST(Routing, CursorFollowsTheControlUnderThePointer) {
    const platform::Size screen{1920, 1080};
    GameSession game(screen);
    game.Start();
    // A point inside the control's box at the screen's worked place.
    const auto in = [&](const char* control, int right, int down) {
        const Rect box = test_support::WorkedPlaceOf(control).At(screen);
        return Point{box.x + right, box.y + down};
    };
    const struct {
        Point at;
        CursorShape shape;
    } cases[] = {
        {in("ImageSvet1", 75, 20), CursorShape::IBeam},
        {in("ImageSvet2", 75, 20), CursorShape::Hand},
        {in("ImageBug1", 75, 76), CursorShape::Hand},
        {in("Image1", 100, 50), CursorShape::Hand},  // the exit picture
        {{100, 100}, CursorShape::Arrow},            // the meadow
        {{960, 28}, CursorShape::Arrow},             // the caption
    };
    for (const auto& c : cases) {
        game.MoveTo(c.at);
        EXPECT_EQ(game.system.cursor(), c.shape) << c.at.x << "," << c.at.y;
    }
}

TEST(Painting, AMovedBugRepaintsOnlyWhatItTouched) {
    GameSession game({1920, 1080});
    game.Start();
    game.form().ImageBug1->SetLeft(1700);
    game.Pump();
    const auto& presented = game.system.window(game.form().WindowId()).last_present;
    ASSERT_FALSE(presented.empty());
    Rect all;
    for (const Rect& r : presented) {
        all = widgets::Union(all, r);
    }
    // The old and the new place of the bug, nothing more.
    EXPECT_EQ(all, (Rect{1700, 0, 208, 152}));
}

}  // namespace
