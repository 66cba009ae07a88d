// The error box of the Linux program.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/platform.h"

namespace platform {

// SDL's modal message box with OK (Return and Escape) and Abort, above
// `parent` when given. Where no box can be shown (no display), the text goes
// to stderr and the answer is OK, so the program goes on as it would after a
// click on OK.
ErrorBoxAnswer show_sdl_error_box(SDL_Window* parent, const std::string& caption, const std::string& text);

}  // namespace platform
