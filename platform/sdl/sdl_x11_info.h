// The X11 side of an SDL window, for the glue that hands it to the X11 code
// (platform/x11/). Only the glue's sources include Xlib.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/x11/x11_window.h"

namespace platform {

// Nullopt when the window is not an X11 one (SDL on Wayland, the offscreen driver).
std::optional<X11Window> x11_window(SDL_Window* window);

}  // namespace platform
