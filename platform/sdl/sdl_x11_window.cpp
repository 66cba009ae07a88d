// Dependencies: SDL2's window-manager information, Xlib.
#include "platform/sdl/sdl_x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/sdl/sdl_x11_info.h"

namespace platform {

std::optional<X11Window> x11_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

void set_x11_legacy_title(SDL_Window* window, const std::string& title) {
    const std::optional<X11Window> x = x11_window(window);
    if (!x) {
        return;
    }
    const Atom utf8 = XInternAtom(x->display, "UTF8_STRING", False);
    const auto* text = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    for (const Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
        XChangeProperty(x->display, x->window, property, utf8, 8, PropModeReplace, text, length);
    }
    XFlush(x->display);
}

void withdraw_x11_window(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    if (!x) {
        return;
    }
    XWithdrawWindow(x->display, x->window, DefaultScreen(x->display));
    XFlush(x->display);
}

namespace {

// Sets a property that holds one atom, as named.
void set_atom_property(const X11Window& x, const char* property, const char* value) {
    const Atom atom = XInternAtom(x.display, value, False);
    XChangeProperty(x.display, x.window, XInternAtom(x.display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
}

}  // namespace

bool mark_fullscreen_before_mapping(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    if (!x) {
        return false;
    }
    set_atom_property(*x, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
    return true;
}

void leave_x11_fullscreen_state(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    if (!x) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x->window;
    request.xclient.message_type = XInternAtom(x->display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 0;  // remove
    request.xclient.data.l[1] = static_cast<long>(XInternAtom(x->display, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = 1;  // from an application
    XSendEvent(x->display, DefaultRootWindow(x->display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x->display);
}

}  // namespace platform
