/*
 * Holds the dialog's global pointer, null at start, and publishes its three controls by name.
 */
#include "unit_end_game_splash/unit_end_game_splash.h"

namespace unit_end_game_splash {

TMoreGameForm* MoreGameForm = nullptr;

void TMoreGameForm::DeclarePublished(Published& p) {
    p.Field("Image1", Image1);
    p.Field("Button1", Button1);
    p.Field("Button2", Button2);
}

}  // namespace unit_end_game_splash
