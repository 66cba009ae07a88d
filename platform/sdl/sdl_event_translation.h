// Turns one SDL event into the contract's `Event`, or nothing when the event
// means nothing to the program.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/platform.h"

namespace platform {

// `quit_target` is the window that SDL_QUIT (a terminating signal) closes:
// the program's main window, the first one it created. `client_size` gives
// the size of a window of the program, since SDL places a finger by its
// share of the window's width and height.
std::optional<Event> translate_sdl_event(const SDL_Event& e, WindowId quit_target,
                                         const std::function<Size(WindowId)>& client_size);

// The close request that a translated event brings with it, if any: Alt+F4
// pressed. Without a window manager (a bare X server) nobody turns the key
// into a close, so the back-end does; under a window manager the key never
// reaches us. F4 alone is just a key, which a child may well press.
std::optional<Event> close_request_for(const Event& event);

}  // namespace platform
