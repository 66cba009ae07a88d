// Start-up and the ways out: the whole program on the headless back-end.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_session.h"
#include "tests/support/worked_places.h"

namespace {

using platform::ErrorBoxAnswer;
using platform::HeadlessPlatform;
using test_support::GameSession;

// The tests below compare box texts whole, so this tail must match the program's wording character
// for character, blank line included.
const char* const kBoxTail = "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// Runs the program to its end; the exit code, or that of exit_process.
int RunProgram(HeadlessPlatform& system) {
    // The program can end in two ways, by returning from program_main or by a ProcessExit thrown
    // through it. Both become one number here, so a test needn't know which way was taken.
    try {
        return platform::program_main(system);
    } catch (const platform::ProcessExit& exit) {
        return exit.code;
    }
}

TEST(Startup, AMissingDescriptionStopsStartUpNamingTheWindowClass) {
    const struct {
        const char* resource;
        const char* window_class;
        ErrorBoxAnswer answer;
        int exit_code;
    } cases[] = {
        {"TFORM1", "TForm1", ErrorBoxAnswer::Ok, 217},
        {"TMOREGAMEFORM", "TMoreGameForm", ErrorBoxAnswer::Ok, 217},
        {"TFORM1", "TForm1", ErrorBoxAnswer::Abort, 0},
    };
    for (const auto& c : cases) {
        HeadlessPlatform system;
        // An empty entry makes the form's description count as missing. The key is the resource
        // name in capitals, while the message must give the class name in its own spelling.
        system.resource_overrides[c.resource] = {};
        // The answer has to be queued before the run, because the box opens while program_main is
        // still working.
        system.error_box_answers.push_back(c.answer);
        EXPECT_EQ(RunProgram(system), c.exit_code) << c.resource;
        // This has to stop the test on failure, since the next check reads the first text.
        ASSERT_EQ(system.error_box_texts.size(), 1u);
        EXPECT_EQ(system.error_box_texts[0],
                  std::string("Крамплики|Form resource ") + c.window_class +
                      " not found. For resourceless forms CreateNew constructor must be used. See the global "
                      "variable RequireDerivedFormResource." +
                      kBoxTail);
    }
}

// The task bar and the window switcher show the application's title; the
// windows keep their own captions and, made after the title was given,
// belong to the application-level window that carries it. The dialog's
// window is made when it is first shown by itself, not before.
TEST(Startup, TheApplicationIsNamedBeforeItsWindowsAreMade) {
    GameSession game;
    game.StartAndSettle();
    EXPECT_EQ(game.system.application_title(), "Крамплики");
    const auto& main_window = game.system.window(game.form().WindowId());
    EXPECT_EQ(main_window.params.title, "Ворбилон");
    EXPECT_TRUE(main_window.owned_by_application);
    EXPECT_EQ(game.dialog().WindowId(), 0u);
    // Checks inside the callback run only if the dialog appears. This flag makes the test fail,
    // rather than pass unchecked, when it never does.
    bool seen = false;
    game.WhenDialogShown([&] {
        const auto& dialog = game.system.window(game.dialog().WindowId());
        EXPECT_EQ(dialog.params.title, "MoreGameForm");
        EXPECT_TRUE(dialog.owned_by_application);
        seen = true;
        game.ClickDialogButton(1);
    });
    game.PlaceAllBugs();
    EXPECT_TRUE(seen);
}

TEST(Startup, AClickOnTheExitPictureEndsTheProgramWithCodeZero) {
    HeadlessPlatform system({1366, 768});
    // The click is scheduled ahead because RunProgram returns only once the program has ended. It
    // lands at (1253, 709).
    system.at(500, [&] {
        system.move_to({1153 + 100, 659 + 50});
        system.press();
        system.release();
    });
    EXPECT_EQ(RunProgram(system), 0);
    EXPECT_TRUE(system.error_box_texts.empty());
}

TEST(Startup, ReleasingOffTheExitPictureDoesNothing) {
    GameSession game;
    game.Start();
    game.Press({1153 + 100, 659 + 50});
    game.Release({600, 300});
    EXPECT_FALSE(game.app().Terminated());
}

TEST(Startup, TheSystemsCloseCommandEndsTheProgram) {
    HeadlessPlatform system;
    // The active window is looked up when the callback fires at 200 ms, since no window exists yet
    // while it is being scheduled.
    system.at(200, [&] { system.close_request(system.active_window()); });
    EXPECT_EQ(RunProgram(system), 0);
}

TEST(Startup, PositionsAreReadOneSecondAfterStartNotAtCreation) {
    GameSession game({1366, 768});
    game.Start();
    // The two runs bracket the one-second mark: at 990 ms nothing has been read, at 1010 ms
    // everything has. The first checks also need Unit1's global arrays to be clear when the
    // session starts.
    game.RunFor(990);
    EXPECT_EQ(Unit1::BugImages[1], nullptr);
    EXPECT_EQ(Unit1::HomePos[3].X, 0);
    game.RunFor(20);
    EXPECT_EQ(Unit1::BugImages[1], game.form().ImageBug1);
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        // The column closed up for 768 rows.
        const platform::Rect home = test_support::WorkedPlaceOf("ImageBug" + std::to_string(i)).At({1366, 768});
        EXPECT_EQ(Unit1::HomePos[i].X, home.x) << "bug " << i;
        EXPECT_EQ(Unit1::HomePos[i].Y, home.y) << "bug " << i;
        EXPECT_EQ(Unit1::TargetPos[i].X, game.marker(i).Left());
        EXPECT_EQ(Unit1::TargetPos[i].Y, game.marker(i).Top());
    }
    EXPECT_FALSE(game.form().Timer2->Enabled());
}

TEST(Startup, CodeAfterTheCloseStillFindsBothWindowsWhole) {
    GameSession game;
    game.StartAndSettle();
    game.form().Image1Click(nullptr);
    EXPECT_TRUE(game.app().Terminated());
    EXPECT_TRUE(game.form().Showing());
    EXPECT_EQ(game.form().FindComponent("ImageBug5"), game.form().ImageBug5);
    // Once terminated, timer ticks reach no handler.
    game.form().Timer1->SetEnabled(true);
    // The drag state is set by hand so that a tick reaching the handler would have a bug to carry
    // towards (300, 300). ImageBug1 keeping its left edge at 1204 shows that none did.
    Unit1::Dragging = true;
    Unit1::DraggedBug = game.form().ImageBug1;
    game.system.move_to({300, 300});
    game.system.advance(50);
    game.Pump();
    EXPECT_EQ(game.form().ImageBug1->Left(), 1204);
}

}  // namespace
