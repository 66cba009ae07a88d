// Dependencies: SDL2 (which video driver runs), Xlib.
#include "platform/sdl/sdl_x11_density.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/x11/x11_density.h"

namespace platform {

int x11_desktop_dpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) {
        return 0;
    }
    // A connection of its own: the dialog is scaled before any window, and
    // with it SDL's connection, is at hand. SDL's X11 driver took the
    // display's name from the same place.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 0;
    }
    const int dpi = x11_xft_dpi(display);
    XCloseDisplay(display);
    return dpi;
}

}  // namespace platform
