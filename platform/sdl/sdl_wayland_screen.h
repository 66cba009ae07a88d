// A Wayland output in its own pixels.
//
// SDL 2 gives a Wayland output's bounds in the compositor's logical units:
// at a scale of 2 a 3840 x 2160 output is 1920 x 1080 of them, and a window
// made full screen at the desktop's size gets a surface of that size, which
// the compositor enlarges (blocky or blurred). The output's own pixels are
// SDL's largest display mode of it. Wayland lets no client change a mode, so
// SDL emulates one: a window full screen at that mode has a buffer of the
// mode's size, shown through a viewport over the whole output, and SDL
// gives its size and the pointer's places in the mode's pixels too. So the
// game, which works in the screen's own pixels everywhere, draws the output
// pixel for pixel at every scale the compositor offers (2, 1.5, 1.25).
//
// Dependencies: SDL2 (its display modes, bounds and full-screen switch).
#pragma once

#include <SDL.h>

#include <optional>

namespace platform {

// The size of `display` in its own pixels, when SDL runs on Wayland.
std::optional<SDL_Point> wayland_output_pixels(int display);

// The density the compositor draws `display` at: 96 pixels per inch times
// its scale (192 at 2, 144 at 1.5, 120 at 1.25), rounded; 0 off Wayland.
int wayland_output_dpi(int display);

// Marks `window`, not shown yet, full screen on its output in the output's
// own pixels; SDL asks the compositor for the state as it shows it. False
// when SDL does not run on Wayland, or refused.
bool make_wayland_fullscreen_before_showing(SDL_Window* window);

}  // namespace platform
