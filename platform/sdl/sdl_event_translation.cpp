// Only the keys the widget layer acts on are named; every other key arrives
// as Key::Other so that a press is still seen. Mouse buttons beyond the
// middle one, wheels, text input and device events are dropped.
// Fingers come from SDL's finger events, each with its own id. SDL also
// makes mouse events of the first finger down (`which` is
// SDL_TOUCH_MOUSEID), on X11 and Wayland alike, and none of the others; those
// are dropped, or the first finger would be seen twice.
#include "platform/sdl/sdl_event_translation.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::optional<MouseButton> translate_button(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

Key translate_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F4: return Key::F4;
    default: return Key::Other;
    }
}

// SDL gives a finger's place as a share of the window's size (on X11 of
// the size less a pixel); it makes its own mouse events of a finger by the
// same sum, kept inside the window.
Point finger_place(const SDL_TouchFingerEvent& f, Size window) {
    const auto place = [](float share, int32_t size) {
        return std::clamp(static_cast<int32_t>(std::floor(share * static_cast<float>(size))), 0, std::max(size - 1, 0));
    };
    return {place(f.x, window.w), place(f.y, window.h)};
}

std::optional<Event> translate_finger(const SDL_TouchFingerEvent& f, const std::function<Size(WindowId)>& client_size) {
    const Size window = client_size(f.windowID);
    if (window.w <= 0 || window.h <= 0) {
        return std::nullopt;
    }
    Event ev;
    ev.type = f.type == SDL_FINGERDOWN ? Event::Type::MouseDown
              : f.type == SDL_FINGERUP ? Event::Type::MouseUp
                                       : Event::Type::MouseMove;
    ev.window = f.windowID;
    ev.pointer = Pointer::Finger(f.fingerId);
    ev.pos = finger_place(f, window);
    return ev;
}

std::optional<Event> translate_window_event(const SDL_WindowEvent& w) {
    Event ev;
    ev.window = w.windowID;
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: ev.type = Event::Type::CloseRequest; return ev;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ev.type = Event::Type::Resized;
        ev.size = {w.data1, w.data2};
        return ev;
    case SDL_WINDOWEVENT_MOVED:
        ev.type = Event::Type::Moved;
        ev.pos = {w.data1, w.data2};
        return ev;
    case SDL_WINDOWEVENT_EXPOSED: ev.type = Event::Type::Exposed; return ev;
    case SDL_WINDOWEVENT_LEAVE: ev.type = Event::Type::MouseLeftWindow; return ev;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<Event> translate_sdl_event(const SDL_Event& e, WindowId quit_target,
                                         const std::function<Size(WindowId)>& client_size) {
    Event ev;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            return std::nullopt;
        }
        ev.type = Event::Type::MouseMove;
        ev.window = e.motion.windowID;
        ev.pos = {e.motion.x, e.motion.y};
        return ev;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const auto button = translate_button(e.button.button);
        if (!button || e.button.which == SDL_TOUCH_MOUSEID) {
            return std::nullopt;
        }
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
        ev.window = e.button.windowID;
        ev.pos = {e.button.x, e.button.y};
        ev.button = *button;
        // SDL counts on (3 for a triple click); the program, like Windows,
        // knows only single and double, so presses pair up: 1, 2, 1, 2...
        ev.clicks = e.button.clicks % 2 == 0 ? 2 : 1;
        return ev;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.type = e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
        ev.window = e.key.windowID;
        ev.key = translate_key(e.key.keysym.sym);
        ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        return ev;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return translate_finger(e.tfinger, client_size);
    case SDL_WINDOWEVENT: return translate_window_event(e.window);
    case SDL_QUIT:
        if (quit_target == 0) {
            return std::nullopt;
        }
        ev.type = Event::Type::CloseRequest;
        ev.window = quit_target;
        return ev;
    default: return std::nullopt;
    }
}

std::optional<Event> close_request_for(const Event& event) {
    if (event.type != Event::Type::KeyDown || event.key != Key::F4 || !event.alt) {
        return std::nullopt;
    }
    Event close;
    close.type = Event::Type::CloseRequest;
    close.window = event.window;
    return close;
}

}  // namespace platform
