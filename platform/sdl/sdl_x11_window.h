// The SDL back-end's calls to the X11 window code (platform/x11/x11_window.h),
// for an SDL window: each as described there. Every call does nothing when
// the window is not an X11 one (SDL on Wayland, or the offscreen driver), or
// answers false.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

void set_x11_legacy_title(SDL_Window* window, const std::string& title);
void set_x11_class(SDL_Window* window, const char* app_id, const std::string& name);
void withdraw_x11_window(SDL_Window* window);
// False when a window manager runs, or the window is not an X11 one.
bool fit_x11_window_without_manager(SDL_Window* window, Rect area);
// False when the window is not an X11 one.
bool mark_fullscreen_before_mapping(SDL_Window* window);
void ask_x11_fullscreen_state_again(SDL_Window* window);
void leave_x11_fullscreen_state(SDL_Window* window);
// False when the window is not an X11 one.
bool bring_x11_window_forward(SDL_Window* window, std::optional<uint32_t> time);
void complete_x11_startup(SDL_Window* window, const std::string& startup_id);

}  // namespace platform
