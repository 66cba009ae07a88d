// What the child sees after each change of state: the pixels the windows
// have presented, held against frames composed from scratch for that state,
// when the markers come and go, while the end-of-round dialog is open, after
// the screen's size changes and after a window is exposed.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/support/expected_frame.h"
#include "tests/support/game_session.h"
#include "tests/support/worked_places.h"

namespace {

using platform::Bitmap;
using platform::Size;
using test_support::ExpectedFrame;
using test_support::GameSession;
using test_support::SameFrame;

enum class Markers { Shown, Hidden };

// The main window as it must look: the controls of its layout, without the
// two pictures no code ever shows, the markers as the state says.
ExpectedFrame ExpectedScene(GameSession& game, Markers markers) {
    Unit1::TForm1& f = game.form();
    const std::set<const widgets::TControl*> never = {f.Image2, f.Image3};
    std::set<const widgets::TControl*> svet;
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        svet.insert(&game.marker(i));
    }
    return ExpectedFrame(f, [&](const widgets::TControl& c) {
        if (never.contains(&c)) {
            return false;
        }
        return !svet.contains(&c) || markers == Markers::Shown;
    });
}

ExpectedFrame ExpectedDialog(GameSession& game) {
    return ExpectedFrame(game.dialog(), [](const widgets::TControl&) { return true; });
}

const Bitmap& Presented(GameSession& game, const widgets::TForm& form) {
    return game.system.window(form.WindowId()).pixels;
}

bool AnyMarkerVisible(GameSession& game) {
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        if (game.marker(i).Visible()) {
            return true;
        }
    }
    return false;
}

// A point of the meadow at 1366x768 that no control covers.
constexpr platform::Point kMeadow{150, 560};

TEST(ScreenAfterChange, MarkersShownByAPressAndHiddenByADropArePaintedAndPaintedAway) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Shown)))
        << "the first frame must show the whole scene with its markers";

    game.Drag(game.BugCentre(1), kMeadow);
    ASSERT_FALSE(AnyMarkerVisible(game));
    EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Hidden)))
        << "a drop hid the markers, but their places were not painted again: they still show";

    game.Press(game.BugCentre(3));
    game.MoveTo(kMeadow);
    ASSERT_TRUE(game.MarkersVisible());
    EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Shown)))
        << "a press showed the markers, but they were not painted, or the carried bug left a trail";

    game.Release(kMeadow);
    EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Hidden)))
        << "the second drop hid the markers, but their places still show them";
}

// The screen a person sees while the dialog is open: the scene, the
// dialog over it where it shows.
ExpectedFrame ExpectedSceneUnderTheDialog(GameSession& game) {
    ExpectedFrame screen = ExpectedScene(game, Markers::Hidden);
    const platform::Rect dialog = game.DialogOnScreen();
    screen.Overlay(ExpectedDialog(game), {dialog.x, dialog.y});
    return screen;
}

// The dialog as a window of its own (Windows) and inside the main window (Linux).
const struct DialogPlacement {
    bool inside;
    const char* name;
} kPlacements[] = {{false, "a window of its own"}, {true, "inside the main window"}};

// A round played to its end with the dialog where `placement` puts it:
// `meanwhile` runs as the dialog shows, `look` once the dialog's own loop
// has presented what changed, and then "Играть еще раз" is clicked.
void LookWhileTheDialogIsOpen(GameSession& game, const DialogPlacement& placement,
                              const std::function<void()>& meanwhile, const std::function<void()>& look) {
    game.system.modal_inside_owner = placement.inside;
    game.StartAndSettle();
    bool seen = false;
    game.WhenDialogShown([&] {
        meanwhile();
        game.system.at(game.system.now_ms() + 20, [&] {
            seen = true;
            look();
            game.ClickDialogButton(1);
        });
    });
    game.PlaceAllBugs();
    ASSERT_TRUE(seen) << "the dialog never opened";
}

TEST(ScreenAfterChange, WhileTheDialogIsOpenTheMarkersAreGoneTheBugsSitOnTheirSlotsAndTheSceneIsWhole) {
    for (const DialogPlacement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        GameSession game({1366, 768});
        LookWhileTheDialogIsOpen(
            game, placement, [] {},
            [&] {
                EXPECT_FALSE(AnyMarkerVisible(game)) << "the markers must be hidden before the dialog opens";
                for (int i = 1; i <= Unit1::kBugCount; ++i) {
                    EXPECT_EQ(game.bug(i).Left(), game.marker(i).Left()) << "bug " << i << " is not on its slot";
                    EXPECT_EQ(game.bug(i).Top(), game.marker(i).Top()) << "bug " << i << " is not on its slot";
                }
                EXPECT_TRUE(SameFrame(game.system.screenshot(), ExpectedSceneUnderTheDialog(game)))
                    << "under the open dialog the scene must be whole, the bugs on their slots and the markers "
                       "gone, and the dialog must show its picture and both buttons";
            });

        // "Играть еще раз": every bug back home, the markers still hidden, the
        // mouse free for other programs.
        EXPECT_FALSE(game.DialogShowing());
        EXPECT_FALSE(game.system.captured()) << "the mouse is still captured after the dialog closed";
        EXPECT_TRUE(SameFrame(game.system.screenshot(), ExpectedScene(game, Markers::Hidden)))
            << "after \"Играть еще раз\" the bugs must show at home and the slots without markers, and nothing "
               "of the dialog";
    }
}

TEST(ScreenAfterChange, AfterTheScreenSizeChangesEveryControlAndTheMeadowArePaintedAtTheNewSize) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    // Larger, then smaller, then taller than before; the panel's smaller
    // flower and wider caption, and back to the design's.
    for (const Size screen : {Size{1920, 1080}, Size{1024, 768}, Size{1032, 864}, Size{800, 480}, Size{1024, 600}}) {
        game.system.resize_screen(screen);
        game.Pump();
        const std::string at = " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
        for (const auto& place : test_support::WorkedPlaces()) {
            const auto* control = dynamic_cast<widgets::TControl*>(game.form().FindComponent(place.control));
            ASSERT_NE(control, nullptr) << place.control;
            if (control->Visible()) {
                EXPECT_EQ(control->BoundsRect(), place.At(screen)) << place.control << at;
            }
        }
        EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Shown)))
            << "after the screen changed size, the window must show the meadow and every control painted anew" << at
            << ", with nothing left of the old size";
    }
}

TEST(ScreenAfterChange, AnExposedWindowIsPresentedAgainInFull) {
    GameSession game({1366, 768});
    game.StartAndSettle();
    game.system.expose(game.form().WindowId());
    game.Pump();
    EXPECT_TRUE(SameFrame(Presented(game, game.form()), ExpectedScene(game, Markers::Shown)))
        << "the main window lost its pixels to an expose and was not presented again";
}

// The windows while the dialog is open: the one beneath takes no input, but
// it must still be painted again, and so must the dialog.
TEST(ScreenAfterChange, WindowsExposedWhileTheDialogIsOpenArePresentedAgainInFull) {
    for (const DialogPlacement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        GameSession game({1366, 768});
        LookWhileTheDialogIsOpen(
            game, placement,
            [&] {
                game.system.expose(game.form().WindowId());
                if (game.dialog().WindowId() != 0) {
                    game.system.expose(game.dialog().WindowId());
                }
            },
            [&] {
                EXPECT_TRUE(SameFrame(game.system.screenshot(), ExpectedSceneUnderTheDialog(game)))
                    << "a window lost its pixels to an expose while the dialog was open and was not presented again";
            });
    }
}

}  // namespace
