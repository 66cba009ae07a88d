// See win32_touch_gestures.h: what is turned off, and where.
#include "platform/win32/win32_touch_gestures.h"

namespace platform {

namespace {

// SetWindowFeedbackSetting and its kinds of feedback (FEEDBACK_TYPE), from
// the contact under a finger (1) to the press-and-tap gesture (11): each is
// turned off on its own.
using SetWindowFeedbackSettingFunction = BOOL(WINAPI*)(HWND, DWORD feedback, DWORD flags, UINT32 size,
                                                       const void* configuration);
constexpr DWORD first_feedback_kind = 1;
constexpr DWORD last_feedback_kind = 11;

// Looked up rather than imported: Vista's and 7's loader would refuse a
// program that imports it. user32 is loaded in every program with windows
// and stays so.
SetWindowFeedbackSettingFunction find_set_window_feedback_setting() {
    static const SetWindowFeedbackSettingFunction function = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<SetWindowFeedbackSettingFunction>(
                            reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetWindowFeedbackSetting")))
                      : nullptr;
    }();
    return function;
}

}  // namespace

void turn_off_touch_gestures(HWND hwnd) {
    // The property's name becomes a global atom, which the system's pen and
    // touch service can read from its own process; the value is the flags
    // themselves, not a handle.
    SetPropW(hwnd, tablet_pen_service_property, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(touch_gestures_off)));
    if (const SetWindowFeedbackSettingFunction set_feedback = find_set_window_feedback_setting()) {
        const BOOL on = FALSE;
        for (DWORD kind = first_feedback_kind; kind <= last_feedback_kind; ++kind) {
            set_feedback(hwnd, kind, 0, sizeof(on), &on);
        }
    }
}

void forget_touch_gestures(HWND hwnd) { RemovePropW(hwnd, tablet_pen_service_property); }

}  // namespace platform
