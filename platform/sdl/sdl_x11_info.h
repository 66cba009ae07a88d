// The X11 side of an SDL window, for the files that talk to the X server
// themselves. Only they include Xlib.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <optional>

namespace platform {

struct X11Window {
    Display* display;
    Window window;
};

// Nullopt when the window is not an X11 one (SDL on Wayland, the offscreen driver).
std::optional<X11Window> x11_window(SDL_Window* window);

}  // namespace platform
