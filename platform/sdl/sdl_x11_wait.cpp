// See sdl_x11_wait.h.
#include "platform/sdl/sdl_x11_wait.h"

#include <optional>

#include "platform/sdl/sdl_x11_info.h"

namespace platform {

void X11EventWait::use_connection_of(SDL_Window* window) {
    if (has_connection()) {
        return;
    }
    if (const std::optional<X11Window> x = x11_window(window)) {
        connection_.use_connection(x->display);
    }
}

bool X11EventWait::wait(int timeout_ms) {
    // A wake that came before is taken here: the event pushed ahead of it
    // is in SDL's queue, and the look below finds it.
    connection_.take_wakes();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        connection_.sleep(timeout_ms);
    }
    // Outside SDL's wait, SDL reads the connection without waking itself.
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace platform
