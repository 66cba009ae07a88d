// See x11_wait.h.
#include "platform/x11/x11_wait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

X11ConnectionWait::X11ConnectionWait() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11ConnectionWait::~X11ConnectionWait() {
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

void X11ConnectionWait::use_connection(Display* display) {
    if (!display_ && wake_fd_ >= 0) {
        display_ = display;
    }
}

void X11ConnectionWait::wake() {
    const uint64_t one = 1;
    // Full only after 2^64 - 2 wakes nobody took: it is readable anyway.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

void X11ConnectionWait::take_wakes() {
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t taken = read(wake_fd_, &wakes, sizeof wakes);
}

void X11ConnectionWait::sleep(int timeout_ms) {
    // XPending sends what is still buffered, so that answers to it can come,
    // and counts the events Xlib has read already (an XIfEvent of ours
    // leaves the others queued), which no poll of the connection would see.
    if (XPending(display_) == 0) {
        sleep_until_readable(ConnectionNumber(display_), wake_fd_, timeout_ms);
    }
}

[[gnu::weak]] void sleep_until_readable(int x_connection, int wake, int timeout_ms) {
    pollfd ends[] = {{x_connection, POLLIN, 0}, {wake, POLLIN, 0}};
    poll(ends, 2, timeout_ms);
}

}  // namespace platform
