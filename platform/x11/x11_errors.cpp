// X11 error handling for a back-end on Xlib.
//
// Xlib's default handler treats any protocol error as fatal and exits with
// code 1, turning a normal end into a failure: a request that meets a window
// another client (a window manager, a panel) has just destroyed is answered
// with an error that harms nothing. So errors are reported, as faults to
// find, and the program goes on. SDL keeps the handler it finds at start and
// puts it back when it shuts down, when the answers to its second connection
// are read: so the SDL back-end puts this one in place before SDL starts.
// (SDL's own wait used to send a late wake-up over that connection to a
// window already gone; the back-end no longer sleeps in it under X11, see
// x11_wait.h.)
// Dependencies: Xlib.
#include "platform/x11/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace platform {

namespace {

int report_x11_error(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d, resource 0x%lx)\n", text,
                 static_cast<int>(error->request_code), error->resourceid);
    return 0;
}

}  // namespace

void keep_x11_errors_from_ending_the_program() { XSetErrorHandler(report_x11_error); }

}  // namespace platform
