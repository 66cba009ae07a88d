// What the SDL back-end does to its windows through Xlib, where SDL leaves
// something out or gets it wrong. Every call does nothing when the window is
// not an X11 one (SDL on Wayland, or the offscreen driver), or answers false.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Gives the window its title in the old properties WM_NAME and WM_ICON_NAME
// as UTF-8. SDL converts the title to the C library's locale for these,
// which in a program that never sets one is plain ASCII: the UTF-8 bytes
// then land as Latin-1 text, and window lists, tools and older window
// managers that read these properties show "Ð\232Ñ\200Ð°..." for "Крамплики".
void set_x11_legacy_title(SDL_Window* window, const std::string& title);

// Gives the window its class (WM_CLASS) as two names: the instance `app_id`,
// which GNOME's and Plasma's shells match to the desktop entry's
// StartupWMClass before the class; and the class `name`, which switchers show
// (XFCE's Alt+Tab above the title), where SDL puts the id twice. Before the
// window is mapped: window managers read the class then.
void set_x11_class(SDL_Window* window, const char* app_id, const std::string& name);

// Takes the window off the screen at once: withdraws it (unmapped, and the
// window manager told so) and flushes the request to the server. SDL's own
// hiding first takes a full-screen window out of full-screen mode and waits
// up to 100 ms for a window manager to agree, with the window still showing.
void withdraw_x11_window(SDL_Window* window);

// Moves and sizes an X11 window to `area` through Xlib when no window
// manager runs; false when one does, or the window is not an X11 one.
bool fit_x11_window_without_manager(SDL_Window* window, Rect area);

// Marks a window that is not mapped yet as full-screen (_NET_WM_STATE_FULLSCREEN),
// so that a window manager keeps it over the whole screen, above panels,
// from the moment it maps it. Returns false when the window is not an X11
// one. Nothing waits for an answer: without a window manager the property
// is ignored, and the window already covers the screen by its own size.
bool mark_fullscreen_before_mapping(SDL_Window* window);

// Has the window manager fit a mapped full-screen window to its monitor
// anew: the state is left and taken again, since a state the manager holds
// already is no news to it.
void ask_x11_fullscreen_state_again(SDL_Window* window);

// Asks the window manager to take a mapped window out of full-screen state,
// after which the window keeps whatever place and size it is given.
void leave_x11_fullscreen_state(SDL_Window* window);

// Brings the window to the front and gives it the keyboard, as the user's
// own wish made at `time` (the X server's time of the click that asked for
// it; nullopt: now). With a window manager that is _NET_ACTIVE_WINDOW, which
// also restores a minimised window, after showing the window's workspace
// where another is shown; without one the window is raised and focused
// directly. False when the window is not an X11 one.
bool bring_x11_window_forward(SDL_Window* window, std::optional<uint32_t> time);

// Tells the launcher that the start it announced under `startup_id` is
// complete (the start-up notification's "remove" message), so that it stops
// showing the busy pointer for a start that opened no window of its own.
void complete_x11_startup(SDL_Window* window, const std::string& startup_id);

}  // namespace platform
