// The X11 wait and the signals that end the program: one that comes in just
// before the wait sleeps (after the loop last looked at its queue) has the
// program's handler run and ends the sleep at once; one the program leaves
// ignored stays ignored; the handlers are the program's again afterwards.
// This program's sleep raises the signal at that moment.
#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <string>
#include <utility>

#include "platform/x11/x11_wait.h"

// Last: Xlib's macros (None, Bool) break GoogleTest's headers.
#include <X11/Xlib.h>

namespace {

int g_signal_before_sleep = 0;  // raised as the next sleep begins, when set
std::string g_sleep_ended;      // what ended the last sleep
volatile std::sig_atomic_t g_handled = 0;

void note_signal(int signal) { g_handled = signal; }

}  // namespace

namespace platform {

void sleep_until_readable(int x_connection, int wake, int timeout_ms) {
    if (g_signal_before_sleep) {
        std::raise(std::exchange(g_signal_before_sleep, 0));
    }
    pollfd ends[] = {{x_connection, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = poll(ends, 2, timeout_ms);
    g_sleep_ended = ready == 0                   ? "the timeout"
                    : (ends[1].revents & POLLIN) ? "a wake"
                    : (ends[0].revents & POLLIN) ? "the X connection"
                                                 : "an interruption";
}

}  // namespace platform

namespace {

using Handler = void (*)(int);

Handler handler_of(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(X11WaitSignals, AnEndingSignalJustBeforeTheSleepEndsItAfterTheProgramsHandler) {
    const struct {
        const char* what;
        int signal;
        Handler handler;
        int handled;            // the signal the program's handler saw, 0 for none
        const char* sleep_end;  // what ended the sleep
    } cases[] = {
        {"SIGTERM, handled by the program", SIGTERM, note_signal, SIGTERM, "a wake"},
        {"SIGINT, handled by the program", SIGINT, note_signal, SIGINT, "a wake"},
        {"SIGTERM, ignored by the program", SIGTERM, SIG_IGN, 0, "the timeout"},
    };
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Handler before = std::signal(c.signal, c.handler);
        g_handled = 0;
        {
            platform::X11ConnectionWait wait;
            wait.use_connection(display);
            g_signal_before_sleep = c.signal;
            wait.sleep(2000);
            EXPECT_EQ(g_handled, c.handled);
            EXPECT_EQ(g_sleep_ended, c.sleep_end);
        }
        EXPECT_EQ(handler_of(c.signal), c.handler) << "the program's handler after the wait";
        std::signal(c.signal, before);
    }
    XCloseDisplay(display);
}

}  // namespace
