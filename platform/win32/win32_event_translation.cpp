// Only the keys the widget layer acts on are named; every other key arrives
// as Key::Other so that a press is still seen. Mouse buttons beyond the
// middle one and the wheel are dropped.
#include "platform/win32/win32_event_translation.h"

#include <windowsx.h>

#include <algorithm>

namespace platform {

namespace {

Key translate_key(WPARAM virtual_key) {
    switch (virtual_key) {
    case VK_RETURN: return Key::Enter;
    case VK_SPACE: return Key::Space;
    case VK_TAB: return Key::Tab;
    case VK_ESCAPE: return Key::Escape;
    case VK_F4: return Key::F4;
    default: return Key::Other;
    }
}

struct ButtonMessage {
    UINT message;
    Event::Type type;
    MouseButton button;
    uint8_t clicks;
};

// The window class asks for double clicks, so the second press of a pair
// comes as a DBLCLK message instead of a second DOWN.
constexpr ButtonMessage button_messages[] = {
    {WM_LBUTTONDOWN, Event::Type::MouseDown, MouseButton::Left, 1},
    {WM_LBUTTONDBLCLK, Event::Type::MouseDown, MouseButton::Left, 2},
    {WM_LBUTTONUP, Event::Type::MouseUp, MouseButton::Left, 1},
    {WM_RBUTTONDOWN, Event::Type::MouseDown, MouseButton::Right, 1},
    {WM_RBUTTONDBLCLK, Event::Type::MouseDown, MouseButton::Right, 2},
    {WM_RBUTTONUP, Event::Type::MouseUp, MouseButton::Right, 1},
    {WM_MBUTTONDOWN, Event::Type::MouseDown, MouseButton::Middle, 1},
    {WM_MBUTTONDBLCLK, Event::Type::MouseDown, MouseButton::Middle, 2},
    {WM_MBUTTONUP, Event::Type::MouseUp, MouseButton::Middle, 1},
};

// What the system puts into the extra information of a mouse message it
// made from a pen or a finger; the low byte tells whether it was a finger
// (0x80) and which contact.
constexpr uint32_t touch_signature = 0xFF515700;
constexpr uint32_t touch_signature_mask = 0xFFFFFF00;

constexpr uint32_t finger_not_pen = 0x80;
constexpr uint32_t contact_number_mask = 0x7F;

// Only the low 32 bits hold the signature, whatever a 64-bit system
// widened the number to.
bool made_from_touch(LPARAM extra_info) {
    return (static_cast<uint32_t>(extra_info) & touch_signature_mask) == touch_signature;
}

// The mouse, or the one finger or pen the system made the message of.
Pointer pointer_of(LPARAM extra_info) {
    return made_from_touch(extra_info) ? Pointer::Finger(static_cast<uint32_t>(extra_info) & contact_number_mask)
                                       : Pointer::Mouse();
}

// Client coordinates as signed numbers: while the mouse is captured the
// pointer can be left of or above the window.
Point client_point(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

}  // namespace

std::optional<Event> translate_message(WindowId window, UINT message, WPARAM wparam, LPARAM lparam, LPARAM extra_info,
                                       bool fingers_by_touch_messages) {
    const bool from_a_finger = made_from_touch(extra_info) && (static_cast<uint32_t>(extra_info) & finger_not_pen) != 0;
    if (fingers_by_touch_messages && from_a_finger &&
        (message == WM_MOUSEMOVE ||
         std::ranges::any_of(button_messages, [message](const ButtonMessage& b) { return b.message == message; }))) {
        return std::nullopt;
    }
    Event ev;
    ev.window = window;
    for (const ButtonMessage& b : button_messages) {
        if (b.message == message) {
            ev.pointer = pointer_of(extra_info);
            // A finger held still becomes a right click: on a bug it would
            // carry the bug off by a button the child never chose.
            if (ev.pointer.is_finger() && b.button != MouseButton::Left) {
                return std::nullopt;
            }
            ev.type = b.type;
            ev.button = b.button;
            ev.clicks = b.clicks;
            ev.pos = client_point(lparam);
            return ev;
        }
    }
    switch (message) {
    case WM_MOUSEMOVE:
        ev.type = Event::Type::MouseMove;
        ev.pos = client_point(lparam);
        ev.pointer = pointer_of(extra_info);
        return ev;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        ev.type = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
        ev.key = translate_key(wparam);
        ev.shift = GetKeyState(VK_SHIFT) < 0;
        // Bit 29, the context code: Alt was down when the key went.
        ev.alt = (static_cast<unsigned long long>(lparam) & (1ull << 29)) != 0;
        return ev;
    case WM_CLOSE: ev.type = Event::Type::CloseRequest; return ev;
    case WM_SIZE:
        // A minimised window has no client area to lay out.
        if (wparam == SIZE_MINIMIZED) {
            return std::nullopt;
        }
        ev.type = Event::Type::Resized;
        ev.size = {LOWORD(lparam), HIWORD(lparam)};
        return ev;
    case WM_MOVE:
        // The client area's corner, signed: a monitor left of the primary
        // one lies at negative coordinates.
        ev.type = Event::Type::Moved;
        ev.pos = {static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
        return ev;
    default: return std::nullopt;
    }
}

}  // namespace platform
