// The X11 window behind an SDL window, from SDL's window-manager information,
// handed to the X11 window code.
// Dependencies: SDL2's window-manager information, Xlib.
#include "platform/sdl/sdl_x11_window.h"

#include <SDL_syswm.h>

#include "platform/sdl/sdl_x11_info.h"

namespace platform {

// Each function here first asks x11_window for the display and window id SDL holds, then hands
// them to the overload of its own name that takes an X11Window. A null window, a failed query or
// another subsystem gives nullopt, which turns the call into nothing or false. The version has to
// be filled in before the query, because SDL reads it to learn which layout of the structure the
// caller was built with. The display is SDL's own connection, so nothing here closes it.
std::optional<X11Window> x11_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

void set_x11_legacy_title(SDL_Window* window, const std::string& title) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        set_x11_legacy_title(*x, title);
    }
}

void set_x11_class(SDL_Window* window, const char* app_id, const std::string& name) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        set_x11_class(*x, app_id, name);
    }
}

void withdraw_x11_window(SDL_Window* window) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        withdraw_x11_window(*x);
    }
}

bool fit_x11_window_without_manager(SDL_Window* window, Rect area) {
    const std::optional<X11Window> x = x11_window(window);
    return x && fit_x11_window_without_manager(*x, area);
}

bool mark_fullscreen_before_mapping(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    if (x) {
        mark_fullscreen_before_mapping(*x);
    }
    // True says only that the window is an X11 one; whether a window manager acted on the mark is
    // not known here.
    return x.has_value();
}

void ask_x11_fullscreen_state_again(SDL_Window* window) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        ask_x11_fullscreen_state_again(*x);
    }
}

void leave_x11_fullscreen_state(SDL_Window* window) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        leave_x11_fullscreen_state(*x);
    }
}

bool bring_x11_window_forward(SDL_Window* window, std::optional<uint32_t> time) {
    const std::optional<X11Window> x = x11_window(window);
    if (x) {
        bring_x11_window_forward(*x, time);
    }
    // Likewise no proof that the window came forward, only that the request was handed on.
    return x.has_value();
}

void complete_x11_startup(SDL_Window* window, const std::string& startup_id) {
    if (const std::optional<X11Window> x = x11_window(window)) {
        complete_x11_startup(*x, startup_id);
    }
}

}  // namespace platform
