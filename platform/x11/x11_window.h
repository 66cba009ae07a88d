// What a back-end does to its X11 windows through Xlib where its toolkit
// leaves something out or gets it wrong: the names desktops read, the
// full-screen state, coming forward, the start-up notification's end.
// Xlib alone: a back-end hands in its connection and window.
#pragma once

// The contract before Xlib, whose macros (CursorShape) would stand in for
// names of its own.
#include "platform/platform.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A window on an X server, with the connection it was made on.
struct X11Window {
    Display* display;
    Window window;
};

// Gives the window its title in the old properties WM_NAME and WM_ICON_NAME
// as UTF-8. SDL converts the title to the C library's locale for these,
// which in a program that never sets one is plain ASCII: the UTF-8 bytes
// then land as Latin-1 text, and window lists, tools and older window
// managers that read these properties show "Ð\232Ñ\200Ð°..." for "Крамплики".
void set_x11_legacy_title(const X11Window& x, const std::string& title);

// Gives the window its class (WM_CLASS) as two names: the instance `app_id`,
// which GNOME's and Plasma's shells match to the desktop entry's
// StartupWMClass before the class; and the class `name`, which switchers show
// (XFCE's Alt+Tab above the title), where SDL puts the id twice. Before the
// window is mapped: window managers read the class then.
void set_x11_class(const X11Window& x, const char* app_id, const std::string& name);

// Takes the window off the screen at once: withdraws it (unmapped, and the
// window manager told so) and flushes the request to the server. SDL's own
// hiding first takes a full-screen window out of full-screen mode and waits
// up to 100 ms for a window manager to agree, with the window still showing.
void withdraw_x11_window(const X11Window& x);

// Moves and sizes the window to `area` when no window manager runs; false
// when one does.
bool fit_x11_window_without_manager(const X11Window& x, Rect area);

// Marks a window that is not mapped yet as full-screen (_NET_WM_STATE_FULLSCREEN),
// so that a window manager keeps it over the whole screen, above panels,
// from the moment it maps it. Nothing waits for an answer: without a window
// manager the property is ignored, and the window already covers the screen
// by its own size.
void mark_fullscreen_before_mapping(const X11Window& x);

// Has the window manager fit a mapped full-screen window to its monitor
// anew: the state is left and taken again, since a state the manager holds
// already is no news to it.
void ask_x11_fullscreen_state_again(const X11Window& x);

// Asks the window manager to take a mapped window out of full-screen state,
// after which the window keeps whatever place and size it is given.
void leave_x11_fullscreen_state(const X11Window& x);

// Brings the window to the front and gives it the keyboard, as the user's
// own wish made at `time` (the X server's time of the click that asked for
// it; nullopt: now). With a window manager that is _NET_ACTIVE_WINDOW, which
// also restores a minimised window, after showing the window's workspace
// where another is shown; without one the window is raised and focused
// directly.
void bring_x11_window_forward(const X11Window& x, std::optional<uint32_t> time);

// Tells the launcher that the start it announced under `startup_id` is
// complete (the start-up notification's "remove" message), so that it stops
// showing the busy pointer for a start that opened no window of its own.
// Nothing for an empty id.
void complete_x11_startup(const X11Window& x, const std::string& startup_id);

}  // namespace platform
