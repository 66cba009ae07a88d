// See sdl_wayland_screen.h for why the output's largest mode is its own pixels.
#include "platform/sdl/sdl_wayland_screen.h"

#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr double kUnscaledDpi = 96.0;

bool on_wayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

// SDL sorts a display's modes largest first; the first is the output's own.
std::optional<SDL_DisplayMode> native_mode(int display) {
    SDL_DisplayMode mode{};
    if (!on_wayland() || SDL_GetDisplayMode(display, 0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        return std::nullopt;
    }
    return mode;
}

}  // namespace

std::optional<SDL_Point> wayland_output_pixels(int display) {
    const std::optional<SDL_DisplayMode> mode = native_mode(display);
    if (!mode) {
        return std::nullopt;
    }
    return SDL_Point{mode->w, mode->h};
}

int wayland_output_dpi(int display) {
    const std::optional<SDL_DisplayMode> mode = native_mode(display);
    SDL_Rect logical{};
    if (!mode || SDL_GetDisplayBounds(display, &logical) != 0 || logical.w <= 0) {
        return 0;
    }
    return static_cast<int>(std::lround(kUnscaledDpi * mode->w / logical.w));
}

bool make_wayland_fullscreen_before_showing(SDL_Window* window) {
    const std::optional<SDL_DisplayMode> mode = native_mode(SDL_GetWindowDisplayIndex(window));
    return mode && SDL_SetWindowDisplayMode(window, &*mode) == 0 &&
           SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

}  // namespace platform
