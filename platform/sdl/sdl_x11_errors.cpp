// X11 error handling for the SDL back-end.
//
// SDL wakes its waiting event loop by sending an event to one of our windows
// over a second X connection. When a window is destroyed at the same moment
// (as at shutdown), the server may see the wake-up after the window is gone
// and answer BadWindow on that connection. Xlib's default handler treats any
// such error as fatal and exits with code 1, turning a normal end into a
// failure. A stale request like that harms nothing, so errors are reported
// and the program goes on. SDL keeps the handler it finds at start and puts
// it back when it shuts down, when the late error is read: so this one must
// be in place before SDL starts.
// Dependencies: Xlib.
#include "platform/sdl/sdl_x11_errors.h"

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
