// The event loop's wait under X11, in place of SDL's own.
//
// SDL's own wait wakes itself by sending a message to one of the program's
// windows over a second X connection of SDL's, and it does so not only for
// another thread's event but for every event it reads while it sleeps (its
// window to wake is still set while it hands them on). The server handles
// the two connections in its own order: the click that ends the game was
// read in a wait, the window went at once, and a server that came to SDL's
// message after the destruction answered BadWindow. This wait never lets
// SDL send one, since SDL does so only while its own wait sleeps: it sleeps
// on the X connection itself, and the program's other threads (the sound's
// opening, a second start's request) wake it through an eventfd, after the
// SDL event that tells the loop why.
// Dependencies: Xlib, SDL2's event queue, Linux's eventfd.
#pragma once

#include <SDL.h>

struct _XDisplay;

namespace platform {

class X11EventWait {
public:
    X11EventWait();
    ~X11EventWait();
    X11EventWait(const X11EventWait&) = delete;
    X11EventWait& operator=(const X11EventWait&) = delete;

    // Waits on the X connection of `window` from now on, when it is an X11
    // one; elsewhere (Wayland) SDL's own wait serves, whose wake-up goes
    // through no window.
    void use_connection_of(SDL_Window* window);
    bool has_connection() const { return display_ != nullptr; }

    // From any thread, after pushing the SDL event the loop is to find:
    // ends the wait under way, or the next one.
    void wake();

    // Sleeps until the X connection has something to read, wake() is
    // called, a signal comes in, or `timeout_ms` passes (negative: no
    // limit), unless SDL holds an event or Xlib has read one already; then
    // has SDL read what came. Whether SDL now holds an event: input of no
    // interest to SDL makes none.
    bool wait(int timeout_ms);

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
