// Dependencies: Xlib.
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace platform {

void set_x11_legacy_title(const X11Window& x, const std::string& title) {
    const Atom utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    const auto* text = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    for (const Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
        XChangeProperty(x.display, x.window, property, utf8, 8, PropModeReplace, text, length);
    }
    XFlush(x.display);
}

void set_x11_class(const X11Window& x, const char* app_id, const std::string& name) {
    // The names as UTF-8 bytes: the class hint's type, STRING, is Latin-1
    // by the old rules, but its readers take it as UTF-8 today.
    std::string instance = app_id;
    std::string class_name = name;
    XClassHint hint{instance.data(), class_name.data()};
    XSetClassHint(x.display, x.window, &hint);
    XFlush(x.display);
}

void withdraw_x11_window(const X11Window& x) {
    XWithdrawWindow(x.display, x.window, DefaultScreen(x.display));
    XFlush(x.display);
}

namespace {

// Sets a property that holds one atom, as named.
void set_atom_property(const X11Window& x, const char* property, const char* value) {
    const Atom atom = XInternAtom(x.display, value, False);
    XChangeProperty(x.display, x.window, XInternAtom(x.display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
}

}  // namespace

void mark_fullscreen_before_mapping(const X11Window& x) {
    set_atom_property(x, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
}

namespace {

// Asks the window manager to add (1) or remove (0) the full-screen state of
// a mapped window, as an application does.
void request_fullscreen_state(const X11Window& x, long action) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = action;
    request.xclient.data.l[1] = static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = 1;  // from an application
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x.display);
}

}  // namespace

void ask_x11_fullscreen_state_again(const X11Window& x) {
    request_fullscreen_state(x, 0);
    request_fullscreen_state(x, 1);
}

void leave_x11_fullscreen_state(const X11Window& x) { request_fullscreen_state(x, 0); }

namespace {

// The server's time now: the time stamp of a property change of our own,
// which the server reports at once. XIfEvent takes only that event from the
// queue and leaves the rest to SDL.
Time x11_server_time(const X11Window& x) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.display, x.window, &attributes);
    if ((attributes.your_event_mask & PropertyChangeMask) == 0) {
        XSelectInput(x.display, x.window, attributes.your_event_mask | PropertyChangeMask);
    }
    const Atom stamp = XInternAtom(x.display, "_KRAMPLIKI_TIME_STAMP", False);
    XChangeProperty(x.display, x.window, stamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    struct Wanted {
        Window window;
        Atom atom;
    } wanted{x.window, stamp};
    XEvent event{};
    XIfEvent(
        x.display, &event,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* w = reinterpret_cast<const Wanted*>(arg);
            return e->type == PropertyNotify && e->xproperty.window == w->window && e->xproperty.atom == w->atom;
        },
        reinterpret_cast<XPointer>(&wanted));
    return event.xproperty.time;
}

bool window_manager_activates(Display* display) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == active;
        }
    }
    if (data) {
        XFree(data);
    }
    return found;
}

// A 32-bit CARDINAL property of `window`, if it is set.
std::optional<unsigned long> cardinal_property(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        value = *reinterpret_cast<const unsigned long*>(data);
    }
    if (data) {
        XFree(data);
    }
    return value;
}

// Shows the workspace the window stands on, when the desktop shows another,
// as a pager does. openbox keeps an application's request to activate a
// window on a workspace not shown to marking it urgent (mutter and xfwm4
// switch themselves).
void show_workspace_of(Display* display, Window window, Time when) {
    const Window root = DefaultRootWindow(display);
    const std::optional<unsigned long> own = cardinal_property(display, window, "_NET_WM_DESKTOP");
    const std::optional<unsigned long> shown = cardinal_property(display, root, "_NET_CURRENT_DESKTOP");
    constexpr unsigned long kOnEveryWorkspace = 0xFFFFFFFF;
    if (!own || !shown || *own == *shown || *own == kOnEveryWorkspace) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = root;
    request.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(*own);
    request.xclient.data.l[1] = static_cast<long>(when);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

}  // namespace

void bring_x11_window_forward(const X11Window& x, std::optional<uint32_t> time) {
    const Time when = time ? Time{*time} : x11_server_time(x);
    if (window_manager_activates(x.display)) {
        show_workspace_of(x.display, x.window, when);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = x.window;
        request.xclient.message_type = XInternAtom(x.display, "_NET_ACTIVE_WINDOW", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = 1;  // from an application, on the user's word
        request.xclient.data.l[1] = static_cast<long>(when);
        XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
    } else {
        XRaiseWindow(x.display, x.window);
        XSetInputFocus(x.display, x.window, RevertToParent, when);
    }
    XFlush(x.display);
}

void complete_x11_startup(const X11Window& x, const std::string& startup_id) {
    if (startup_id.empty()) {
        return;
    }
    // The message goes out in pieces of 20 bytes, the first marked as the
    // beginning, the whole ended by a zero byte. The id holds no spaces or
    // quotes (the request's parser refuses them), so it needs no quoting.
    const std::string message = "remove: ID=" + startup_id;
    const Atom begin = XInternAtom(x.display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(x.display, "_NET_STARTUP_INFO", False);
    constexpr std::size_t piece = 20;
    for (std::size_t at = 0; at <= message.size(); at += piece) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = x.window;
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        const std::size_t length = std::min(piece, message.size() + 1 - at);  // the zero byte included
        std::memcpy(event.xclient.data.b, message.c_str() + at, length);
        XSendEvent(x.display, DefaultRootWindow(x.display), False, PropertyChangeMask, &event);
    }
    XFlush(x.display);
}

bool fit_x11_window_without_manager(const X11Window& x, Rect area) {
    if (window_manager_activates(x.display)) {
        return false;
    }
    XMoveResizeWindow(x.display, x.window, area.x, area.y, static_cast<unsigned>(std::max(area.w, 1)),
                      static_cast<unsigned>(std::max(area.h, 1)));
    XFlush(x.display);
    return true;
}

}  // namespace platform
