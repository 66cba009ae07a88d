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
    if (!mode) {
        return 0;
    }
    // sdl2-compat (SDL 3 under SDL 2's names, which counts its patch levels
    // from 50) gives the bounds in the output's own pixels too, and its
    // display density is the compositor's scale times 96. SDL 2's own
    // density is the monitor's physical one, never asked for.
    SDL_version linked{};
    SDL_GetVersion(&linked);
    if (linked.patch >= 50) {
        float dpi = 0.0f;
        return SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f
                   ? static_cast<int>(std::lround(dpi))
                   : static_cast<int>(kUnscaledDpi);
    }
    SDL_Rect logical{};
    if (SDL_GetDisplayBounds(display, &logical) != 0 || logical.w <= 0) {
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
