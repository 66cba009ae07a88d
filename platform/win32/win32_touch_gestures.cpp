// See win32_touch_gestures.h: what is turned off, and where.
#include "platform/win32/win32_touch_gestures.h"

#include <propsys.h>

namespace platform {

namespace {

// SetWindowFeedbackSetting's kinds of feedback (FEEDBACK_TYPE), from the
// contact under a finger (1) to the press-and-tap gesture (11): each is
// turned off on its own.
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

using SHGetPropertyStoreForWindowFunction = HRESULT(WINAPI*)(HWND, REFIID, void**);

// The shell's numbers, from its documentation: IPropertyStore, and
// System.EdgeGesture.DisableTouchWhenFullscreen.
constexpr IID property_store_iid = {0x886D8EEB, 0x8CF2, 0x4446, {0x8D, 0x02, 0xCD, 0xBA, 0x1D, 0xBD, 0xCF, 0x99}};
constexpr PROPERTYKEY edge_gesture_disable_touch_when_fullscreen = {
    {0x32CE38B2, 0x2C9A, 0x41B1, {0x9B, 0xC5, 0xB3, 0x78, 0x43, 0x94, 0xAA, 0x44}}, 2};

SHGetPropertyStoreForWindowFunction find_property_store_for_window() {
    static const SHGetPropertyStoreForWindowFunction function = [] {
        // Loaded for this alone, once, and kept: the program imports nothing of the shell's.
        HMODULE shell32 = GetModuleHandleW(L"shell32.dll");
        if (!shell32) {
            shell32 = LoadLibraryW(L"shell32.dll");
        }
        return shell32 ? reinterpret_cast<SHGetPropertyStoreForWindowFunction>(
                             reinterpret_cast<void (*)()>(GetProcAddress(shell32, "SHGetPropertyStoreForWindow")))
                       : nullptr;
    }();
    return function;
}

void keep_edge_swipes_off(HWND hwnd) {
    const SHGetPropertyStoreForWindowFunction property_store_for_window = find_property_store_for_window();
    IPropertyStore* store = nullptr;
    if (!property_store_for_window ||
        FAILED(property_store_for_window(hwnd, property_store_iid, reinterpret_cast<void**>(&store))) || !store) {
        return;
    }
    PROPVARIANT on{};
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    store->SetValue(edge_gesture_disable_touch_when_fullscreen, on);
    store->Commit();
    store->Release();
}

}  // namespace

void turn_off_touch_feedback(HWND hwnd, SetWindowFeedbackSettingFunction set_feedback) {
    const BOOL on = FALSE;
    for (DWORD kind = first_feedback_kind; kind <= last_feedback_kind; ++kind) {
        set_feedback(hwnd, kind, 0, sizeof(on), &on);
    }
}

void turn_off_touch_gestures(HWND hwnd, bool full_screen) {
    // The property's name becomes a global atom, which the system's pen and
    // touch service can read from its own process; the value is the flags
    // themselves, not a handle.
    SetPropW(hwnd, tablet_pen_service_property, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(touch_gestures_off)));
    if (const SetWindowFeedbackSettingFunction set_feedback = find_set_window_feedback_setting()) {
        turn_off_touch_feedback(hwnd, set_feedback);
    }
    if (full_screen) {
        keep_edge_swipes_off(hwnd);
    }
}

void forget_touch_gestures(HWND hwnd) { RemovePropW(hwnd, tablet_pen_service_property); }

}  // namespace platform
