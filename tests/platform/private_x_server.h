// A private X server (Xvfb, no window manager) for the tests of the SDL
// back-end's X11 parts, and what those tests read from it.
//
// The server starts before the first test of the program that links this,
// on a display number it picks itself (so such programs run side by side),
// DISPLAY names it, and it stops after the last test. Needs Xvfb
// (tools/install-deps.sh installs it). Xlib stays inside the .cpp: its
// macros (None, Bool, Status) break other headers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::test {

// The 24-bit colours the window shows in its top-left `size`, row after
// row, as the server holds them once every request sent before has been
// handled.
std::vector<uint32_t> window_colours(SDL_Window* window, Size size);

struct TextProperty {
    std::string type;   // the name of its type, as UTF8_STRING
    std::string bytes;  // its 8-bit value
};
// A property of the window with 8-bit values; an empty type when it is not set.
TextProperty text_property(SDL_Window* window, const char* name);

// The X window behind an SDL window.
unsigned long x_window_id(SDL_Window* window);

// Moves the pointer to that point of the screen, through a connection of
// its own, as another client (xdotool) does.
void move_pointer(Point screen);

// Asks the X window to close as a window manager does (WM_DELETE_WINDOW),
// through a connection of its own: callable from any thread.
void ask_to_close(unsigned long x_window);

// Sends the X window a client message of a type nobody knows, then moves the
// pointer to `screen`, both through one connection of its own, so that the
// message reaches the window before the move does.
void send_unknown_message_then_move_pointer(unsigned long x_window, Point screen);

// Sets the X resources as xrdb does (the root window's RESOURCE_MANAGER),
// through a connection of its own; nullopt removes them.
void set_root_resources(const std::optional<std::string>& resources);

}  // namespace platform::test
