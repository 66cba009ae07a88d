// See sdl_x11_wait.h.
#include "platform/sdl/sdl_x11_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/sdl/sdl_x11_info.h"

namespace platform {

X11EventWait::X11EventWait() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11EventWait::~X11EventWait() {
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

void X11EventWait::use_connection_of(SDL_Window* window) {
    // Without its eventfd nobody could wake the wait: SDL's serves then.
    if (display_ || wake_fd_ < 0) {
        return;
    }
    if (const std::optional<X11Window> x = x11_window(window)) {
        display_ = x->display;
    }
}

void X11EventWait::wake() {
    const uint64_t one = 1;
    // Full only after 2^64 - 2 wakes nobody took: it is readable anyway.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

bool X11EventWait::wait(int timeout_ms) {
    // A wake that came before is taken here: the event pushed ahead of it
    // is in SDL's queue, and the look below finds it.
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t taken = read(wake_fd_, &wakes, sizeof wakes);
    // XPending sends what is still buffered, so that answers to it can come,
    // and counts the events Xlib has read already (an XIfEvent of ours
    // leaves the others queued), which no poll of the connection would see.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && XPending(display_) == 0) {
        sleep_until_readable(ConnectionNumber(display_), wake_fd_, timeout_ms);
    }
    // Outside SDL's wait, SDL reads the connection without waking itself.
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

[[gnu::weak]] void sleep_until_readable(int x_connection, int wake, int timeout_ms) {
    pollfd ends[] = {{x_connection, POLLIN, 0}, {wake, POLLIN, 0}};
    poll(ends, 2, timeout_ms);
}

}  // namespace platform
