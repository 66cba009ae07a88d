// The window icon from a decoded picture.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

namespace platform {

// An ARGB8888 surface with straight alpha, as SDL_SetWindowIcon expects,
// from premultiplied pixels; null when SDL cannot allocate it.
SDL_Surface* make_icon_surface(const Bitmap& picture);

}  // namespace platform
