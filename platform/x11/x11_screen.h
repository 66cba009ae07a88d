// Where a full-screen window belongs on an X server, and news that the
// screen's size or its monitors changed, read through RandR.
//
// SDL takes its displays from RandR's outputs, so one output split into
// several monitors (xrandr --setmonitor: some drivers, remote desktops,
// ultra-wide screens shown as two) is a single wide display to it, while
// window managers fit full-screen windows to monitors. RandR's monitor list
// is what most of them use (mutter on X11 goes by outputs, like SDL), so it
// is what the game covers.
#pragma once

// Before Xlib, as x11_window.h says.
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_window.h"

#include <X11/Xlib.h>

#include <optional>

namespace platform {

// The monitors of the default screen of `display`; nullopt when the server
// has no RandR or it lists no monitor.
std::optional<X11Monitors> x11_monitors(Display* display);

// Asks the X server to tell the window's connection when the screen's size
// or monitors change. Asked on the window itself, not on the root: a
// toolkit (SDL) may have asked for output changes on the root already, and
// the X server keeps a client's first mask for a window and ignores later
// ones. The base of RandR's event numbers, which tells its events from
// others; nullopt when the server has no RandR.
std::optional<int> watch_x11_screen_changes(const X11Window& x);

// Whether `event` is RandR's word of such a change, given the base of its
// event numbers; when it is, the connection's idea of the screen's size is
// brought up to date.
bool take_x11_screen_change(const XEvent& event, int randr_event_base);

}  // namespace platform
