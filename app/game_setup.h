// The application's settings and its two windows, made in the order the rest
// of the program relies on.
#pragma once

namespace app {

// Sets up the application object (which must exist) and creates the main
// window, then the end-of-round dialog. Throws what creating a window throws.
void SetUpGame();

}  // namespace app
