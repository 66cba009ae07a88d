// See win32_touch_input.h: where the touch messages come from.
#include "platform/win32/win32_touch_input.h"

namespace platform {

namespace {

using RegisterTouchWindowFunction = BOOL(WINAPI*)(HWND, ULONG flags);
using GetTouchInputInfoFunction = BOOL(WINAPI*)(HANDLE, UINT count, TouchContact* contacts, int size);
using CloseTouchInputHandleFunction = BOOL(WINAPI*)(HANDLE);

// Looked up rather than imported: Vista's loader would refuse a program
// that imports them. user32 is loaded in every program with windows.
template <class Function>
Function user32_function(const char* name) {
    // GetModuleHandleW adds no reference to the library, so there is nothing to release. The step
    // through a plain function pointer keeps compilers from warning about a cast between unlike
    // function types.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

bool register_for_touch_messages(HWND hwnd) {
    // Looked up at the first call and kept, null included, so a system without the function is
    // asked once.
    static const auto register_touch_window = user32_function<RegisterTouchWindowFunction>("RegisterTouchWindow");
    // No flags: the system's palm rejection stays on.
    return register_touch_window && register_touch_window(hwnd, 0) != FALSE;
}

std::vector<TouchContact> read_touch_contacts(WPARAM wparam, LPARAM lparam) {
    static const auto get_touch_input_info = user32_function<GetTouchInputInfoFunction>("GetTouchInputInfo");
    static const auto close_touch_input_handle =
        user32_function<CloseTouchInputHandleFunction>("CloseTouchInputHandle");
    const auto handle = reinterpret_cast<HANDLE>(lparam);
    // The low word of wparam is the number of contacts; the vector gets that size first because
    // the call fills its memory in place.
    std::vector<TouchContact> contacts(LOWORD(wparam));
    // The size passed along tells the system which record layout to write, so TouchContact must
    // keep the fields and order of TOUCHINPUT.
    if (!get_touch_input_info || !close_touch_input_handle ||
        !get_touch_input_info(handle, static_cast<UINT>(contacts.size()), contacts.data(),
                              static_cast<int>(sizeof(TouchContact)))) {
        contacts.clear();
    }
    // Closed after a failed read too: the handle belongs to whoever handles the message, and the
    // caller must not use it again.
    if (close_touch_input_handle) {
        close_touch_input_handle(handle);
    }
    return contacts;
}

std::optional<Event> translate_touch_contact(WindowId window, const TouchContact& contact, Point client) {
    Event ev;
    // The order decides when several flags are set: 0x0005, moved and up, becomes MouseUp, so a
    // finger's release is not lost in a move.
    if (contact.flags & touch_down) {
        ev.type = Event::Type::MouseDown;
    } else if (contact.flags & touch_up) {
        ev.type = Event::Type::MouseUp;
    } else if (contact.flags & touch_moved) {
        ev.type = Event::Type::MouseMove;
    } else {
        return std::nullopt;
    }
    ev.window = window;
    ev.pointer = Pointer::Finger(contact.id);
    // The contact's own x and y are hundredths of a screen pixel, so the caller converts them
    // beforehand.
    ev.pos = client;
    return ev;
}

}  // namespace platform
