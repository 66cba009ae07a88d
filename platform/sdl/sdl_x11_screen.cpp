// See platform/x11/x11_screen.h for why monitors come from RandR rather
// than from SDL.
// Dependencies: SDL2's window-manager information and event queue, Xlib.
#include "platform/sdl/sdl_x11_screen.h"

#include <SDL_syswm.h>

#include <utility>

#include "platform/sdl/sdl_x11_info.h"
#include "platform/x11/x11_screen.h"

namespace platform {

std::optional<X11Monitors> x11_monitors(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    return x ? x11_monitors(x->display) : std::nullopt;
}

void X11ScreenWatch::start(SDL_Window* window) {
    const std::optional<X11Window> x = x11_window(window);
    if (!x) {
        return;
    }
    randr_event_base_ = watch_x11_screen_changes(*x);
    if (!randr_event_base_) {
        return;
    }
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
    if (!self->take_randr_change(*event)) {
        return 0;
    }
    self->changed_ = true;
    return 1;  // it wakes the event loop, which refits the windows
}

bool X11ScreenWatch::take_randr_change(const SDL_Event& event) const {
    if (!randr_event_base_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    return take_x11_screen_change(event.syswm.msg->msg.x11.event, *randr_event_base_);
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
