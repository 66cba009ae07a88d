// See sdl_x11_screen.h for why monitors come from RandR rather than from SDL.
// Dependencies: SDL2's window-manager information, Xlib, libXrandr.
#include "platform/sdl/sdl_x11_screen.h"

#include <SDL_syswm.h>
#include <X11/extensions/Xrandr.h>

#include <utility>

#include "platform/sdl/sdl_x11_info.h"

namespace platform {

std::optional<X11Monitors> x11_monitors(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    int event_base = 0, error_base = 0;
    if (!x || !XRRQueryExtension(x->display, &event_base, &error_base)) {
        return std::nullopt;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(x->display, DefaultRootWindow(x->display), True, &count);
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

void X11ScreenWatch::start(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    int event_base = 0, error_base = 0;
    if (!x || !XRRQueryExtension(x->display, &event_base, &error_base)) {
        return;
    }
    // Asked on the window itself, not on the root: SDL has asked for output
    // changes on the root already, and the X server keeps a client's first
    // mask for a window and ignores later ones. Output changes alone do not
    // come with every switch (on Xvfb none comes with a switch back to a
    // larger mode), and with no window manager to fit the window the game
    // would stay small. The server tells each window of the screen that asked.
    XRRSelectInput(x->display, x->window, RRScreenChangeNotifyMask | RROutputChangeNotifyMask | RRCrtcChangeNotifyMask);
    randr_event_base_ = event_base;
    // Every X event as a system event would be queued, and wake the event
    // loop, for nothing: a bug carried for 10 s on a 3840x2160 screen, its
    // sound playing, brought 677 of SDL's wake-up messages and cost 1.7 s of
    // processor time against 0.2 s (docs/performance.md).
    SDL_SetEventFilter(&X11ScreenWatch::keep_screen_changes, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11ScreenWatch::~X11ScreenWatch() {
    SDL_EventFilter filter = nullptr;
    void* watch = nullptr;
    if (SDL_GetEventFilter(&filter, &watch) && watch == this) {
        SDL_SetEventFilter(nullptr, nullptr);
    }
}

int X11ScreenWatch::keep_screen_changes(void* watch, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    // The X event is read here, while it lasts: sdl2-compat hands it on in
    // a message on its own stack, gone by the time the event is polled.
    auto* self = static_cast<X11ScreenWatch*>(watch);
    if (!self->is_randr_change(*event)) {
        return 0;
    }
    XEvent native = event->syswm.msg->msg.x11.event;
    XRRUpdateConfiguration(&native);
    self->changed_ = true;
    return 1;  // it wakes the event loop, which refits the windows
}

bool X11ScreenWatch::is_randr_change(const SDL_Event& event) const {
    if (!randr_event_base_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const int type = event.syswm.msg->msg.x11.event.type - *randr_event_base_;
    return type == RRScreenChangeNotify || type == RRNotify;
}

bool X11ScreenWatch::listen_again() {
    if (!randr_event_base_ || SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE) {
        return false;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool X11ScreenWatch::is_screen_change(const SDL_Event& event) {
    return event.type == SDL_SYSWMEVENT && std::exchange(changed_, false);
}

}  // namespace platform
