#include "app/game_setup.h"

#include "Unit1/unit1.h"
#include "unit_end_game_splash/unit_end_game_splash.h"

namespace app {

void SetUpGame() {
    using namespace widgets;
    RequireDerivedFormResource = true;
    Application->Title = "Крамплики";
    Application->Scaled = true;
    Application->Initialize();
    // The main window first: the first window created is the main one.
    Application->CreateForm(Unit1::Form1);
    Application->CreateForm(unit_end_game_splash::MoreGameForm);
}

}  // namespace app
