// The SDL back-end's event loop's wait under X11, in place of SDL's own: on
// the window's X connection (platform/x11/x11_wait.h says why). It never
// lets SDL send a wake-up of its own, since SDL does so only while its own
// wait sleeps.
// Dependencies: SDL2's event queue, the X11 wait.
#pragma once

#include <SDL.h>

#include "platform/x11/x11_wait.h"

namespace platform {

class X11EventWait {
public:
    // Waits on the X connection of `window` from now on, when it is an X11
    // one; elsewhere (Wayland) SDL's own wait serves, whose wake-up goes
    // through no window.
    void use_connection_of(SDL_Window* window);
    bool has_connection() const { return connection_.has_connection(); }
    // Before SDL_Quit: SDL puts back the signal handlers it found only
    // where its own are still in place.
    void stop_waking_on_signals() { connection_.stop_waking_on_signals(); }

    // From any thread, after pushing the SDL event the loop is to find:
    // ends the wait under way, or the next one.
    void wake() { connection_.wake(); }

    // Sleeps until the X connection has something to read, wake() is
    // called, a signal comes in, or `timeout_ms` passes (negative: no
    // limit), unless SDL holds an event or Xlib has read one already; then
    // has SDL read what came. Whether SDL now holds an event: input of no
    // interest to SDL makes none.
    bool wait(int timeout_ms);

private:
    X11ConnectionWait connection_;
};

}  // namespace platform
