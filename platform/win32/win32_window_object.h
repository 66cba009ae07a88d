// The window procedure of a window that has a C++ object behind it. The
// object's address goes to CreateWindowExW as the creation parameter; the
// procedure attaches the object to its window at WM_NCCREATE, the first
// message that carries that parameter, and hands every later message to the
// object's handler. At WM_NCDESTROY, the last message, it detaches them
// again, and the object's handle member goes null: that message also comes
// when the system destroys a window with its owner, and from then on the
// handle names nothing.
// Limits: the object must outlive its window, or destroy it first.
// Dependencies: user32.
#pragma once

#include <windows.h>

namespace platform {

// `handle` is the object's member that holds its window while attached,
// `handler` the member function that answers the window's messages.
template <typename Object, HWND Object::*handle, LRESULT (Object::*handler)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK window_object_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* object = static_cast<Object*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        object->*handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A few messages (WM_GETMINMAXINFO) come before WM_NCCREATE.
    if (!object) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        object->*handle = nullptr;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return (object->*handler)(message, wparam, lparam);
}

}  // namespace platform
