// An event loop's sleep on its X connection, woken from other threads
// through an eventfd.
//
// SDL's own wait wakes itself by sending a message to one of the program's
// windows over a second X connection of SDL's, and it does so not only for
// another thread's event but for every event it reads while it sleeps (its
// window to wake is still set while it hands them on). The server handles
// the two connections in its own order: the click that ends the game was
// read in a wait, the window went at once, and a server that came to SDL's
// message after the destruction answered BadWindow. A wait on the X
// connection itself sends nothing: the program's other threads (the sound's
// opening, a second start's request) wake it through an eventfd, after the
// event that tells the loop why.
// Dependencies: Xlib, Linux's eventfd, POSIX signals.
#pragma once

struct _XDisplay;  // Xlib's Display

namespace platform {

class X11ConnectionWait {
public:
    X11ConnectionWait();
    ~X11ConnectionWait();
    X11ConnectionWait(const X11ConnectionWait&) = delete;
    X11ConnectionWait& operator=(const X11ConnectionWait&) = delete;

    // Sleeps on `display`'s connection from now on; the first connection
    // given stays. Without an eventfd nobody could wake the sleep, and none
    // is taken: the caller's own wait serves then. From then on SIGINT and
    // SIGTERM wake the sleep too, after the handler the program had for
    // them (SDL's, which makes a quit of them) has run; a signal the
    // program leaves to the default or ignores stays so.
    void use_connection(_XDisplay* display);
    // The signals' handlers as they were before: called by whoever tears
    // down the handler's owner (SDL_Quit) before it does so, and at the end.
    void stop_waking_on_signals();
    bool has_connection() const { return display_ != nullptr; }

    // From any thread, after queueing the event the loop is to find: ends
    // the sleep under way, or the next one.
    void wake();

    // Takes the wakes that came before, at the start of a wait and before
    // the loop looks whether its own queue holds an event, so that a wake
    // between that look and the sleep still ends the sleep.
    void take_wakes();

    // Sleeps until the X connection has something to read, wake() is
    // called, a signal comes in, or `timeout_ms` passes (negative: no
    // limit), unless Xlib has read events already; flushes what is still
    // buffered for the server first.
    void sleep(int timeout_ms);

private:
    _XDisplay* display_ = nullptr;
    int wake_fd_ = -1;
};

// The wait's one sleep: until `x_connection` or `wake` can be read, a signal
// comes in (which SDL turns into a quit at its next look), or `timeout_ms`
// passes (negative: no limit). A test program may define it to pass time
// on a clock of its own.
void sleep_until_readable(int x_connection, int wake, int timeout_ms);

}  // namespace platform
