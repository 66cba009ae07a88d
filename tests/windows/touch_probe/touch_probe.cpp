// What a touch screen meets in the running game, from inside Windows (under
// Wine, for the Windows checks): what the game's windows answer when the
// system asks which of its touch gestures they want, and a finger's strokes
// as Windows hands them to a program that knows nothing of touch: mouse
// input whose extra information carries the touch signature. Answers are
// JSON on standard output (probe_text.h).
//
//   touch_probe gestures      every visible window of the game's window
//                             class: its title, its answer to
//                             WM_TABLET_QUERYSYSTEMGESTURESTATUS (null when
//                             it gave none), its MicrosoftTabletPenService-
//                             Property, and the kinds of touch feedback not
//                             turned off for it (null where the system has
//                             no GetWindowFeedbackSetting to tell), whether
//                             it takes the touch messages (IsTouchWindow;
//                             null where the system has none), and its
//                             System.EdgeGesture.DisableTouchWhenFullscreen
//                             read back from its property store (null where
//                             there is no store for windows or it reads
//                             nothing back, as Wine 8's, which takes every
//                             value and answers E_NOTIMPL to GetValue; the
//                             shell's answer in edge_gesture_answer), and
//                             Wine's version where Wine runs it (null on
//                             Windows): Wine 8's IsTouchWindow answers no
//                             for every window
//   touch_probe drag BUTTON X1 Y1 X2 Y2
//                             a finger put down at (X1, Y1), moved to
//                             (X2, Y2) in 8 steps 50 ms apart and lifted;
//                             BUTTON left, or right as Windows makes a
//                             finger held still a right click
//   touch_probe tap X Y       a finger put down at (X, Y) and lifted
//
// The numbers and names are the system's, written from its documentation,
// not taken from the game's back-end, so that a wrong one there is not
// mirrored here. Exit code 0 when it could answer, 1 when not (the reason
// on standard error), 2 for a wrong command line.
#include <windows.h>
#include <propsys.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

constexpr wchar_t game_window_class[] = L"KramplikiWindow";
constexpr UINT wm_tablet_query_system_gesture_status = 0x02CC;
constexpr wchar_t tablet_pen_service_property[] = L"MicrosoftTabletPenServiceProperty";
// The signature Windows puts into mouse input it made from a finger (0x80
// marks a finger rather than a pen; the low bits number the contact).
constexpr ULONG_PTR finger_signature = 0xFF515780;
constexpr int drag_steps = 8;
constexpr DWORD step_pause_ms = 50;
// FEEDBACK_TYPE: from the contact under a finger (1) to the press-and-tap
// gesture (11).
constexpr DWORD first_feedback_kind = 1;
constexpr DWORD last_feedback_kind = 11;

std::vector<HWND> visible_game_windows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            wchar_t class_name[64]{};
            GetClassNameW(hwnd, class_name, 64);
            if (IsWindowVisible(hwnd) && std::wcscmp(class_name, game_window_class) == 0) {
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The kinds of feedback the window does not have turned off, as a JSON
// list, or null where the system cannot tell (before Windows 8).
std::string feedback_left_on(HWND hwnd) {
    using GetWindowFeedbackSettingFunction =
        BOOL(WINAPI*)(HWND, DWORD feedback, DWORD flags, UINT32 * size, void* configuration);
    const auto get_feedback = reinterpret_cast<GetWindowFeedbackSettingFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetWindowFeedbackSetting")));
    if (!get_feedback) {
        return "null";
    }
    std::string out = "[";
    for (DWORD kind = first_feedback_kind; kind <= last_feedback_kind; ++kind) {
        BOOL on = TRUE;
        UINT32 size = sizeof(on);
        // Without GWFS_INCLUDE_ANCESTORS: the window's own setting; a size
        // of 0 back means it has none, and the system's default holds.
        const bool off = get_feedback(hwnd, kind, 0, &size, &on) && size == sizeof(on) && !on;
        if (!off) {
            if (out.size() > 1) {
                out += ',';
            }
            out += std::to_string(kind);
        }
    }
    return out + "]";
}

// Wine's version as JSON, or null on Windows.
std::string wine_version() {
    using WineGetVersionFunction = const char*(CDECL*)();
    const auto get_version = reinterpret_cast<WineGetVersionFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    if (!get_version) {
        return "null";
    }
    std::string quoted = "\"";
    quoted += get_version();
    quoted += '"';
    return quoted;
}

// IsTouchWindow's answer as JSON, or null where the system has none (before Windows 7).
std::string touch_window(HWND hwnd) {
    using IsTouchWindowFunction = BOOL(WINAPI*)(HWND, ULONG * flags);
    const auto is_touch_window = reinterpret_cast<IsTouchWindowFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "IsTouchWindow")));
    ULONG flags = 0;
    return is_touch_window ? (is_touch_window(hwnd, &flags) ? "true" : "false") : "null";
}

// The window's edge-gesture setting as JSON members: its value (true,
// false, or null where the store has it not or there is no store) and the
// shell's answer when it gave no store.
std::string edge_gesture(HWND hwnd) {
    using SHGetPropertyStoreForWindowFunction = HRESULT(WINAPI*)(HWND, REFIID, void**);
    // IPropertyStore, and System.EdgeGesture.DisableTouchWhenFullscreen, from the shell's documentation.
    constexpr IID property_store = {0x886D8EEB, 0x8CF2, 0x4446, {0x8D, 0x02, 0xCD, 0xBA, 0x1D, 0xBD, 0xCF, 0x99}};
    constexpr PROPERTYKEY disable_touch_when_fullscreen = {
        {0x32CE38B2, 0x2C9A, 0x41B1, {0x9B, 0xC5, 0xB3, 0x78, 0x43, 0x94, 0xAA, 0x44}}, 2};
    const HMODULE shell32 = LoadLibraryW(L"shell32.dll");
    const auto store_for_window =
        shell32 ? reinterpret_cast<SHGetPropertyStoreForWindowFunction>(
                      reinterpret_cast<void (*)()>(GetProcAddress(shell32, "SHGetPropertyStoreForWindow")))
                : nullptr;
    if (!store_for_window) {
        return ",\"edge_gesture\":null,\"edge_gesture_answer\":\"no SHGetPropertyStoreForWindow\"";
    }
    IPropertyStore* store = nullptr;
    const HRESULT got = store_for_window(hwnd, property_store, reinterpret_cast<void**>(&store));
    if (FAILED(got) || !store) {
        char answer[16];
        std::snprintf(answer, sizeof(answer), "0x%08lX", static_cast<unsigned long>(got));
        return std::string(",\"edge_gesture\":null,\"edge_gesture_answer\":\"") + answer + "\"";
    }
    PROPVARIANT value{};
    const HRESULT read = store->GetValue(disable_touch_when_fullscreen, &value);
    store->Release();
    if (FAILED(read)) {
        char answer[32];
        std::snprintf(answer, sizeof(answer), "GetValue 0x%08lX", static_cast<unsigned long>(read));
        return std::string(",\"edge_gesture\":null,\"edge_gesture_answer\":\"") + answer + "\"";
    }
    const char* shown = value.vt != VT_BOOL ? "null" : value.boolVal ? "true" : "false";
    return std::string(",\"edge_gesture\":") + shown + ",\"edge_gesture_answer\":\"read\"";
}

int report_gestures() {
    std::string out = "[";
    for (const HWND hwnd : visible_game_windows()) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        // The system asks with a point of the screen in the window.
        const LPARAM middle = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        DWORD_PTR answer = 0;
        const bool answered = SendMessageTimeoutW(hwnd, wm_tablet_query_system_gesture_status, 0, middle,
                                                  SMTO_ABORTIFHUNG, 5000, &answer) != 0;
        const auto property = reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, tablet_pen_service_property));
        if (out.size() > 1) {
            out += ",";
        }
        out += "{\"title\":" + json_string(window_text(hwnd)) +
               ",\"answer\":" + (answered ? std::to_string(answer) : std::string("null")) +
               ",\"property\":" + std::to_string(property) + ",\"feedback_on\":" + feedback_left_on(hwnd) +
               ",\"touch_window\":" + touch_window(hwnd) + edge_gesture(hwnd) + ",\"wine\":" + wine_version() + "}";
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}

// One piece of mouse input as the system makes it from a finger.
bool send_finger_input(DWORD flags, POINT at) {
    // Absolute places run from 0 to 65536 across the primary monitor; the
    // system takes the pixel a place falls in, so aim at its first place.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((static_cast<long long>(at.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(at.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dwExtraInfo = finger_signature;
    if (SendInput(1, &input, sizeof(input)) != 1) {
        std::fwprintf(stderr, L"SendInput refused the input: error %lu\n", GetLastError());
        return false;
    }
    Sleep(step_pause_ms);
    return true;
}

bool pointer_is_at(POINT at) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.x != at.x || cursor.y != at.y) {
        std::fwprintf(stderr, L"the pointer went to (%ld, %ld) instead of (%ld, %ld)\n", cursor.x, cursor.y, at.x,
                      at.y);
        return false;
    }
    return true;
}

// Down at `from`, through `steps` even steps to `to`, up there.
int stroke(DWORD down, DWORD up, POINT from, POINT to, int steps) {
    if (!send_finger_input(0, from) || !pointer_is_at(from) || !send_finger_input(down, from)) {
        return 1;
    }
    for (int step = 1; step <= steps; ++step) {
        const POINT at{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
        if (!send_finger_input(0, at)) {
            return 1;
        }
    }
    if (!pointer_is_at(to) || !send_finger_input(up, to)) {
        return 1;
    }
    std::printf("{}\n");
    return 0;
}

bool read_number(const wchar_t* text, LONG& number) {
    wchar_t* end = nullptr;
    number = std::wcstol(text, &end, 10);
    return *text && !*end;
}

bool read_point(wchar_t** words, POINT& point) {
    return read_number(words[0], point.x) && read_number(words[1], point.y);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"gestures" && argc == 2) {
        return report_gestures();
    }
    POINT from{};
    POINT to{};
    if (command == L"drag" && argc == 7 && read_point(argv + 3, from) && read_point(argv + 5, to)) {
        const std::wstring button = argv[2];
        if (button == L"left") {
            return stroke(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, from, to, drag_steps);
        }
        if (button == L"right") {
            return stroke(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, from, to, drag_steps);
        }
    }
    if (command == L"tap" && argc == 4 && read_point(argv + 2, from)) {
        return stroke(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, from, from, 0);
    }
    std::fwprintf(stderr,
                  L"usage: touch_probe gestures, touch_probe drag left|right X1 Y1 X2 Y2, "
                  L"or touch_probe tap X Y\n");
    return 2;
}
