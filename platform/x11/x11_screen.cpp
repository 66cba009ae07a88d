// See x11_screen.h for why monitors come from RandR.
// Dependencies: Xlib, libXrandr.
#include "platform/x11/x11_screen.h"

#include <X11/extensions/Xrandr.h>

namespace platform {

std::optional<X11Monitors> x11_monitors(Display* display) {
    int event_base = 0, error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base)) {
        return std::nullopt;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors) {
        return std::nullopt;
    }
    std::optional<Rect> chosen;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (!chosen || m.primary) {
            chosen = Rect{m.x, m.y, m.width, m.height};
        }
        if (m.primary) {
            break;
        }
    }
    XRRFreeMonitors(monitors);
    if (!chosen) {
        return std::nullopt;
    }
    return X11Monitors{*chosen, count};
}

std::optional<int> watch_x11_screen_changes(const X11Window& x) {
    int event_base = 0, error_base = 0;
    if (!XRRQueryExtension(x.display, &event_base, &error_base)) {
        return std::nullopt;
    }
    // Output changes alone do not come with every switch (on Xvfb none
    // comes with a switch back to a larger mode), and with no window manager
    // to fit the window the game would stay small. The server tells each
    // window of the screen that asked.
    XRRSelectInput(x.display, x.window, RRScreenChangeNotifyMask | RROutputChangeNotifyMask | RRCrtcChangeNotifyMask);
    return event_base;
}

bool take_x11_screen_change(const XEvent& event, int randr_event_base) {
    const int type = event.type - randr_event_base;
    if (type != RRScreenChangeNotify && type != RRNotify) {
        return false;
    }
    XEvent copy = event;
    XRRUpdateConfiguration(&copy);
    return true;
}

}  // namespace platform
