// Every finger on a touch screen, from Windows 7 on. A window registered
// for them gets the touch messages (WM_TOUCH), which tell each contact
// apart; the mouse messages Windows still makes of the first finger are that
// finger a second time, so once a window has had touch messages it drops
// them (translate_message). From Windows 8 on the system makes the touch
// messages of its pointer messages for a window registered so.
// Limits: the functions came with Windows 7 and are looked up at run time;
// on Vista, or where registering fails, the mouse messages made of one
// finger are all there is, and they play as that finger. A pen keeps its
// mouse messages, which Windows 7 makes of it instead of touch messages.
// Dependencies: user32 (RegisterTouchWindow, GetTouchInputInfo,
// CloseTouchInputHandle where the system has them).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The message and the record of one contact, as the Windows 7 headers name
// them; our own, since the build's headers offer neither.
constexpr UINT wm_touch = 0x0240;
struct TouchContact {  // TOUCHINPUT
    LONG x = 0;        // hundredths of a pixel, on the screen
    LONG y = 0;
    HANDLE source = nullptr;
    DWORD id = 0;
    DWORD flags = 0;
    DWORD mask = 0;
    DWORD time = 0;
    ULONG_PTR extra_info = 0;
    DWORD contact_width = 0;
    DWORD contact_height = 0;
};
constexpr DWORD touch_moved = 0x0001;  // TOUCHEVENTF_MOVE
constexpr DWORD touch_down = 0x0002;   // TOUCHEVENTF_DOWN
constexpr DWORD touch_up = 0x0004;     // TOUCHEVENTF_UP

// Asks for the window's touch messages; false where the system has none.
bool register_for_touch_messages(HWND hwnd);
// The contacts of a WM_TOUCH, its handle closed; empty when they cannot be read.
std::vector<TouchContact> read_touch_contacts(WPARAM wparam, LPARAM lparam);

// One contact as the program's event; `client` is its place in the
// window's client area.
std::optional<Event> translate_touch_contact(WindowId window, const TouchContact& contact, Point client);

}  // namespace platform
