// The program's start-up block: the application's settings, its two windows
// in their fixed order, the event loop, and the way out.
#include "Unit1/unit1.h"
#include "unit_end_game_splash/unit_end_game_splash.h"

namespace {

// Exit code of a start-up that failed and was acknowledged with OK.
constexpr int kStartupFailed = 217;

}  // namespace

int platform::program_main(platform::Platform& system) {
    using namespace widgets;
    TApplication application(system);
    Unit1::InitializeGameState();

    RequireDerivedFormResource = true;
    Application->Title = "Крамплики";
    Application->Scaled = true;
    Application->Initialize();
    try {
        // The main window first: the first window created is the main one.
        Application->CreateForm(Unit1::Form1);
        Application->CreateForm(unit_end_game_splash::MoreGameForm);
    } catch (const std::exception& error) {
        Application->HandleException(error);
        return kStartupFailed;
    }
    Application->Run();
    return 0;
}
