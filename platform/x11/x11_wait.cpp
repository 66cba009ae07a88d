// See x11_wait.h.
#include "platform/x11/x11_wait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <iterator>

namespace platform {

namespace {

// The signals that end the program. Whoever handles them (SDL, which turns
// them into a quit at its next look at the queue) keeps doing so; the wait
// is woken too, since one that came between that look and the sleep would
// leave the loop asleep until the next input.
constexpr int ending_signals[] = {SIGINT, SIGTERM};
struct sigaction g_handlers_before[std::size(ending_signals)];
std::atomic<int> g_wake_on_signal{-1};

void write_wake(int fd) {
    const uint64_t one = 1;
    // Full only after 2^64 - 2 wakes nobody took: it is readable anyway.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

void handle_ending_signal(int signal, siginfo_t* info, void* context) {
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        if (ending_signals[i] != signal) {
            continue;
        }
        const struct sigaction& before = g_handlers_before[i];
        if (before.sa_flags & SA_SIGINFO) {
            before.sa_sigaction(signal, info, context);
        } else {
            before.sa_handler(signal);
        }
    }
    if (const int fd = g_wake_on_signal.load(); fd >= 0) {
        write_wake(fd);
    }
}

bool is_ours(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == handle_ending_signal;
}

// Handlers of the program's own, not the default or ignoring, are kept and
// called first; a signal left to the default ends the program anyway.
void wake_on_ending_signals(int fd) {
    g_wake_on_signal = fd;
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        struct sigaction current {};
        sigaction(ending_signals[i], nullptr, &current);
        const bool handled =
            (current.sa_flags & SA_SIGINFO) || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
        if (!handled || is_ours(current)) {
            continue;
        }
        g_handlers_before[i] = current;
        struct sigaction ours {};
        ours.sa_sigaction = handle_ending_signal;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        sigaction(ending_signals[i], &ours, nullptr);
    }
}

void give_ending_signals_back() {
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        struct sigaction current {};
        sigaction(ending_signals[i], nullptr, &current);
        if (is_ours(current)) {
            sigaction(ending_signals[i], &g_handlers_before[i], nullptr);
        }
    }
    g_wake_on_signal = -1;
}

}  // namespace

X11ConnectionWait::X11ConnectionWait() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11ConnectionWait::~X11ConnectionWait() {
    stop_waking_on_signals();
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

void X11ConnectionWait::use_connection(Display* display) {
    if (!display_ && wake_fd_ >= 0) {
        display_ = display;
        wake_on_ending_signals(wake_fd_);
    }
}

void X11ConnectionWait::stop_waking_on_signals() {
    if (display_ && g_wake_on_signal == wake_fd_) {
        give_ending_signals_back();
    }
}

void X11ConnectionWait::wake() { write_wake(wake_fd_); }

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
