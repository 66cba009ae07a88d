// The program's start-up block: the application object, its settings and
// windows, the event loop, and the way out.
#include "Unit1/game_state.h"
#include "app/game_setup.h"
#include "widgets/application.h"

namespace {

// Exit code of a start-up that failed and was acknowledged with OK.
constexpr int kStartupFailed = 217;

}  // namespace

int platform::program_main(platform::Platform& system) {
    widgets::TApplication application(system);
    Unit1::InitializeGameState();
    try {
        app::SetUpGame();
    } catch (const std::exception& error) {
        application.HandleException(error);
        return kStartupFailed;
    }
    application.Run();
    return 0;
}
