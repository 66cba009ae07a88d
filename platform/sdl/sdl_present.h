// Copies rectangles of a composed frame into an SDL window's surface.
#pragma once

#include <SDL.h>

#include <span>

#include "platform/platform.h"

namespace platform {

// Copies each rectangle of `frame` (clipped to the frame and the window) to
// the window surface and updates only those rectangles on the screen.
// Returns false when SDL gives no surface for the window.
bool present_to_window(SDL_Window* window, const Bitmap& frame, std::span<const Rect> dirty);

}  // namespace platform
