// What the SDL back-end asks of an X11 window manager directly.
#pragma once

#include <SDL.h>

namespace platform {

// Marks a window that is not mapped yet as full-screen (_NET_WM_STATE_FULLSCREEN),
// so that a window manager keeps it over the whole screen, above panels,
// from the moment it maps it. Returns false when the window is not an X11
// one. Nothing waits for an answer: without a window manager the property
// is ignored, and the window already covers the screen by its own size.
bool mark_fullscreen_before_mapping(SDL_Window* window);

}  // namespace platform
