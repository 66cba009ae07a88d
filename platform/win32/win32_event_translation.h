// Turns one window message into the contract's `Event`, or nothing when the
// message means nothing to the program.
// Limits: covers the messages that carry their whole meaning in their
// parameters (mouse, keys, close, size). Painting and the pointer leaving
// the window need more than a translation (BeginPaint, TrackMouseEvent) and
// are handled by the window procedure itself.
// Dependencies: user32 (GetKeyState for the shift key).
#pragma once

#include <windows.h>

#include <optional>

#include "platform/platform.h"

namespace platform {

std::optional<Event> translate_message(WindowId window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform
