// Where a full-screen window belongs on an X server, and news that the
// screen's size or its monitors changed.
//
// SDL takes its displays from RandR's outputs, so one output split into
// several monitors (xrandr --setmonitor: some drivers, remote desktops,
// ultra-wide screens shown as two) is a single wide display to it, while
// window managers fit full-screen windows to monitors. RandR's monitor list
// is what they use, so it is what the game covers. Nothing here answers for
// a window that is not an X11 one.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/platform.h"

namespace platform {

// The primary monitor of the window's screen, else its first monitor, in
// screen coordinates; nullopt when the window is not an X11 one or RandR
// lists no monitor.
std::optional<Rect> x11_primary_monitor(SDL_Window* window);

class X11ScreenWatch {
public:
    // Asks the X server to tell the window's connection when the screen's
    // size or monitors change, and SDL to hand those reports on as
    // SDL_SYSWMEVENTs. Does nothing for a window that is not an X11 one.
    void start(SDL_Window* window);
    // True for SDL's report of such a change; the connection's idea of the
    // screen's size is brought up to date on the way.
    bool is_screen_change(const SDL_Event& event) const;

private:
    std::optional<int> randr_event_base_;
};

}  // namespace platform
