// The end-of-round dialog: its size for the screen's density, its place, and
// what each key and click answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_session.h"
#include "tests/support/worked_places.h"

namespace {

using platform::Key;
using platform::Rect;
using test_support::GameSession;

TEST(DialogGeometry, FollowsTheScreensDensityOnceAtCreation) {
    const struct {
        int dpi;
        int measured_at;  // the density whose worked dialog it must show
        int font_height;
    } cases[] = {
        {96, 96, -20}, {120, 120, -25}, {144, 144, -30}, {192, 192, -40}, {0, 120, -25},  // no density reported
    };
    for (const auto& c : cases) {
        GameSession game({1920, 1080}, c.dpi);
        game.Start();
        auto& d = game.dialog();
        const test_support::WorkedDialog& worked = test_support::WorkedDialogAt(c.measured_at);
        EXPECT_EQ(d.ClientSize(), worked.size) << c.dpi;
        EXPECT_EQ(d.Button1->BoundsRect(), worked.play_again) << c.dpi;
        EXPECT_EQ(d.Button2->BoundsRect(), worked.finish) << c.dpi;
        EXPECT_EQ(d.Button1->Font().Height, c.font_height) << c.dpi;
        EXPECT_EQ(d.Button2->Font().Height, c.font_height) << c.dpi;
        // The picture spans the width at the top; the buttons stand in the white band below it.
        const Rect picture = d.Image1->DestRect();
        EXPECT_EQ(picture.x, 0);
        EXPECT_EQ(picture.w, worked.size.w);
        EXPECT_LE(picture.bottom(), worked.play_again.y) << c.dpi;
        // The main window never changes for density.
        EXPECT_EQ(game.form().ImageBug1->Width(), 150);
        EXPECT_EQ(game.form().Label1->Font().Height, 35);
    }
}

TEST(DialogGeometry, IsCentredOnTheMainWindowAtEveryShowing) {
    for (const int dpi : {120, 96, 144, 192}) {
        for (const auto& c : test_support::WorkedDialogAt(dpi).shown) {
            GameSession game(c.screen, dpi);
            game.StartAndSettle();
            platform::Rect seen;
            game.WhenDialogShown([&] {
                seen = game.DialogOnScreen();
                game.system.key(Key::Enter);
            });
            game.PlaceAllBugs();
            EXPECT_EQ(seen.x, c.at.x) << c.screen.w << " " << dpi;
            EXPECT_EQ(seen.y, c.at.y) << c.screen.w << " " << dpi;
            EXPECT_EQ(seen.w, game.dialog().Width());
        }
    }
}

TEST(DialogGeometry, StaysCentredWhenTheScreenChangesSizeUnderIt) {
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside the main window" : "a window of its own");
        GameSession game({1920, 1080}, 120);
        game.system.modal_inside_owner = inside;
        game.StartAndSettle();
        std::vector<Rect> seen;
        game.WhenDialogShown([&] {
            for (const platform::Size screen : {platform::Size{1366, 768}, platform::Size{1024, 600}}) {
                game.system.resize_screen(screen);
                game.Pump();
                seen.push_back(game.DialogOnScreen());
            }
            game.system.key(Key::Enter);
        });
        game.PlaceAllBugs();
        // On the smallest screen wholly on it.
        const test_support::WorkedDialog& worked = test_support::WorkedDialogAt(120);
        const auto shown_on = [&](platform::Size screen) {
            const platform::Point at = worked.At(screen);
            return Rect{at.x, at.y, worked.size.w, worked.size.h};
        };
        EXPECT_EQ(seen, (std::vector<Rect>{shown_on({1366, 768}), shown_on({1024, 600})}));
        EXPECT_FALSE(game.DialogShowing());
    }
}

TEST(DialogGeometry, IsCentredOnTheGamesMonitorWhereverThatLiesOnTheDesktop) {
    // The game covers the primary monitor, which need not lie at the
    // desktop's origin: right of another monitor, left of it, below it.
    const platform::Point monitors[] = {{1920, 0}, {-1366, 0}, {0, 1080}};
    const platform::Size screen{1366, 768};
    const test_support::WorkedDialog& worked = test_support::WorkedDialogAt(120);
    for (const bool inside : {false, true}) {
        for (const platform::Point monitor : monitors) {
            SCOPED_TRACE(std::string(inside ? "inside the main window" : "a window of its own") + ", monitor at " +
                         std::to_string(monitor.x) + "," + std::to_string(monitor.y));
            GameSession game(screen, 120);
            game.system.monitor_at = monitor;
            game.system.modal_inside_owner = inside;
            game.StartAndSettle();
            ASSERT_EQ(game.form().Left(), monitor.x);
            ASSERT_EQ(game.form().Top(), monitor.y);
            Rect seen;
            game.WhenDialogShown([&] {
                seen = game.DialogOnScreen();
                game.ClickDialogButton(2);
            });
            const auto on_desktop = [&](platform::Point in_window) {
                return platform::Point{monitor.x + in_window.x, monitor.y + in_window.y};
            };
            for (int i = 1; i <= Unit1::kBugCount; ++i) {
                game.Drag(on_desktop(game.GrabPoint(i)), on_desktop(game.SlotCentre(i)));
            }
            const platform::Point at = worked.At(screen);
            EXPECT_EQ(seen, (Rect{monitor.x + at.x, monitor.y + at.y, worked.size.w, worked.size.h}));
            // Where it was seen is where it takes the click: "Закончить" ends the game.
            EXPECT_TRUE(game.app().Terminated());
        }
    }
}

// What the dialog answers to what a person does while it is shown, as a
// window of its own (Windows) and inside the main window (Linux).
class DialogAnswers : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { game.system.modal_inside_owner = GetParam(); }
    // Ends a round, does `act` once the dialog is up, and returns the result
    // the round end acted on: 1 play again, 2 finish.
    int AnswerTo(const std::function<void()>& act) {
        game.StartAndSettle();
        game.WhenDialogShown(act);
        // If `act` decides nothing, a click on "Играть еще раз" closes it later.
        game.AnswerDialogWhenShown(1, 400);
        game.PlaceAllBugs();
        return game.app().Terminated() ? 2 : 1;
    }
    void Click(platform::Point in_dialog) {
        const Rect dialog = game.DialogOnScreen();
        game.system.move_to({dialog.x + in_dialog.x, dialog.y + in_dialog.y});
        game.system.press();
        game.system.release();
    }
    GameSession game{{1366, 768}};
};

TEST_P(DialogAnswers, EnterChoosesPlayAgain) {
    EXPECT_EQ(AnswerTo([&] { game.system.key(Key::Enter); }), 1);
}

TEST_P(DialogAnswers, SpaceChoosesTheFocusedButton) {
    EXPECT_EQ(AnswerTo([&] { game.system.key(Key::Space); }), 1);
}

TEST_P(DialogAnswers, TabThenEnterChoosesFinish) {
    EXPECT_EQ(AnswerTo([&] {
                  game.system.key(Key::Tab);
                  game.system.key(Key::Enter);
              }),
              2);
}

TEST_P(DialogAnswers, ShiftTabAlsoMovesTheFocus) {
    EXPECT_EQ(AnswerTo([&] {
                  game.system.key(Key::Tab, true);
                  game.system.key(Key::Enter);
              }),
              2);
}

TEST_P(DialogAnswers, TheSystemsCloseCommandFinishes) {
    EXPECT_EQ(AnswerTo([&] { game.system.close_request(game.dialog().InputWindowId()); }), 2);
}

TEST_P(DialogAnswers, ClosingTheMainWindowMeanwhileFinishes) {
    EXPECT_EQ(AnswerTo([&] { game.system.close_request(game.form().WindowId()); }), 2);
}

TEST_P(DialogAnswers, EscapeAndClicksOutsideTheButtonsDecideNothing) {
    bool still_showing = false;
    EXPECT_EQ(AnswerTo([&] {
                  game.system.key(Key::Escape);
                  Click({300, 150});  // on the picture
                  Click({300, 360});  // on the white band between the buttons
                  // On the main window, outside the dialog: it takes no input.
                  game.system.move_to({1279, 76});
                  game.system.press();
                  game.system.release();
                  game.system.at(game.system.now_ms() + 200, [&] { still_showing = game.DialogShowing(); });
              }),
              1);
    // Only the later click on "Играть еще раз" ended it.
    EXPECT_TRUE(still_showing);
    EXPECT_FALSE(Unit1::Dragging);
}

TEST_P(DialogAnswers, ClickingTheButtonsAnswers) {
    EXPECT_EQ(AnswerTo([&] { Click({100, 360}); }), 2);
}

INSTANTIATE_TEST_SUITE_P(Placements, DialogAnswers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InsideTheMainWindow" : "WindowOfItsOwn"; });

TEST(DialogAgain, PlayAgainThenEnterAtTheNextRoundStillPlaysAgain) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    for (int round = 0; round < 2; ++round) {
        game.WhenDialogShown([&] { game.system.key(Key::Enter); });
        game.PlaceAllBugs();
        EXPECT_FALSE(game.app().Terminated()) << round;
    }
}

}  // namespace
