// A double tap or a double click never ends the game by accident: at
// 800 x 480 "Играть еще раз" lies over the exit picture, and the second half
// of a double tap on it, once the first has closed the dialog, lands on the
// exit picture. It goes nowhere; every other press there still ends the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_session.h"

namespace {

using platform::Point;
using platform::Rect;
using test_support::GameSession;

// Where "Играть еще раз" lies over the exit picture, on the screen.
Point OverTheExitPicture(GameSession& game) {
    const Rect dialog = game.DialogOnScreen();
    const widgets::TButton& button = *game.dialog().Button1;
    const Rect on_screen{dialog.x + button.Left(), dialog.y + button.Top(), button.Width(), button.Height()};
    const Rect both = widgets::Intersect(on_screen, game.form().Image1->BoundsRect());
    if (both.empty()) {
        throw std::logic_error("the button does not lie over the exit picture here");
    }
    return {both.x + both.w / 2, both.y + both.h / 2};
}

enum class By { Mouse, Finger };

void Tap(GameSession& game, By by, Point at, int finger, uint8_t clicks) {
    if (by == By::Mouse) {
        game.system.move_to(at);
        game.system.press(platform::MouseButton::Left, clicks);
        game.system.release();
    } else {
        game.system.finger_down(finger, at);
        game.system.finger_up(finger);
    }
}

TEST(DoubleTap, OnPlayAgainLeavesANewRoundTheExitPictureKeepsItsMeaningForEveryOtherPress) {
    const struct {
        const char* name;
        By first;
        By second;
        uint64_t after_ms;  // the second half after the first; 0: before the dialog has gone
        Point moved;        // the second half's place, from the first's
        bool game_ends;
    } cases[] = {
        {"a double click", By::Mouse, By::Mouse, 150, {0, 0}, false},
        {"a double click at once", By::Mouse, By::Mouse, 0, {1, 1}, false},
        {"a double tap", By::Finger, By::Finger, 200, {0, 0}, false},
        {"a double tap a little apart", By::Finger, By::Finger, 200, {12, -9}, false},
        {"a double tap at once", By::Finger, By::Finger, 0, {3, 3}, false},
        {"a click after the double-click time", By::Mouse, By::Mouse, 600, {0, 0}, true},
        {"a tap after the double-click time", By::Finger, By::Finger, 600, {0, 0}, true},
        {"a click farther than a double click's", By::Mouse, By::Mouse, 150, {30, 30}, true},
        {"a tap farther than a fingertip", By::Finger, By::Finger, 300, {40, 30}, true},
        {"a click soon after a tap", By::Finger, By::Mouse, 300, {0, 0}, true},
    };
    for (const bool inside_owner : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (inside_owner ? ", the dialog inside the main window" : ", the dialog a window"));
            GameSession game({800, 480});
            game.system.modal_inside_owner = inside_owner;
            game.system.double_click = {500, 4};
            game.StartAndSettle();
            game.WhenDialogShown([&] {
                const Point first = OverTheExitPicture(game);
                const Point second{first.x + c.moved.x, first.y + c.moved.y};
                Tap(game, c.first, first, 1, 1);
                if (c.after_ms == 0) {
                    Tap(game, c.second, second, 2, 2);
                } else {
                    game.system.at(game.system.now_ms() + c.after_ms,
                                   [&game, &c, second] { Tap(game, c.second, second, 2, 2); });
                }
            });
            game.PlaceAllBugs();
            game.RunFor(1000);
            EXPECT_EQ(game.app().Terminated(), c.game_ends);
            if (!c.game_ends) {
                EXPECT_FALSE(game.DialogShowing());
                for (int i = 1; i <= Unit1::kBugCount; ++i) {
                    EXPECT_FALSE(Unit1::Placed[i]) << "bug " << i << " is still on its slot: no new round";
                }
            }
        }
    }
}

}  // namespace
