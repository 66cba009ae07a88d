// The SDL back-end's RandR reading (platform/x11/x11_screen.h) for an SDL
// window: where a full-screen window belongs, and SDL's system events kept
// to the screen's changes. Nothing here answers for a window that is not an
// X11 one.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/x11/x11_monitors.h"

namespace platform {

// The monitors of the window's screen; nullopt when the window is not an
// X11 one or RandR lists no monitor.
std::optional<X11Monitors> x11_monitors(SDL_Window* window);

class X11ScreenWatch {
public:
    X11ScreenWatch() = default;
    ~X11ScreenWatch();
    X11ScreenWatch(const X11ScreenWatch&) = delete;
    X11ScreenWatch& operator=(const X11ScreenWatch&) = delete;

    // Asks the X server to tell the window's connection when the screen's
    // size or monitors change, and SDL to hand those reports on as
    // SDL_SYSWMEVENTs, and no other X event: SDL, once asked for system
    // events, makes one of every X event, its own wake-ups among them.
    // Does nothing for a window that is not an X11 one.
    void start(SDL_Window* window);
    // True for SDL's report of such a change; the connection's idea of the
    // screen's size is brought up to date on the way.
    bool is_screen_change(const SDL_Event& event);
    // Asks SDL for the system events again when they were turned off since;
    // true when it had to.
    bool listen_again();

private:
    // True for a system event that is RandR's word of a change, which
    // brings the connection's idea of the screen's size up to date.
    bool take_randr_change(const SDL_Event& event) const;
    // SDL's event filter: the system events that are no screen change never
    // enter the queue.
    static int keep_screen_changes(void* watch, SDL_Event* event);

    std::optional<int> randr_event_base_;
    bool changed_ = false;  // a change was seen by the filter, not yet by the event loop
};

}  // namespace platform
