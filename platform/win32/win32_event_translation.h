// Turns one window message into the contract's `Event`, or nothing when the
// message means nothing to the program.
// Mouse messages the system made from a finger or a pen on a touch screen
// (known by the signature it puts in the message's extra information) come
// from a finger, the contact the signature names; their right and middle
// buttons are dropped, since the
// system makes those from gestures (a finger held down, the pen's barrel
// button), never from a child meaning another button.
// Limits: covers the messages that carry their whole meaning in their
// parameters and the extra information (mouse, keys, close, size). Painting
// and the pointer leaving the window need more than a translation
// (BeginPaint, TrackMouseEvent) and are handled by the window procedure
// itself.
// Dependencies: user32 (GetKeyState for the shift key).
#pragma once

#include <windows.h>

#include <optional>

#include "platform/platform.h"

namespace platform {

// `extra_info` is what GetMessageExtraInfo gave for the message; it is
// passed in so that the translation can be checked without a system to
// make the messages. Once the window has had touch messages
// (`fingers_by_touch_messages`), the mouse messages made of a finger are
// that finger a second time and come to nothing.
std::optional<Event> translate_message(WindowId window, UINT message, WPARAM wparam, LPARAM lparam, LPARAM extra_info,
                                       bool fingers_by_touch_messages);

}  // namespace platform
