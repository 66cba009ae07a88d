// See win32_application_window.h for what this window is for.
#include "platform/win32/win32_application_window.h"

#include <stdexcept>
#include <utility>

#include "platform/win32/utf16.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_window_object.h"

namespace platform {

namespace {

// Just outside the top-left corner of the whole desktop, all monitors
// together: a window of no size there touches no screen.
POINT off_every_screen() { return {GetSystemMetrics(SM_XVIRTUALSCREEN) - 1, GetSystemMetrics(SM_YVIRTUALSCREEN) - 1}; }

}  // namespace

HWND front_owned_window(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    // EnumWindows goes from the top of the screen down.
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (hwnd != s->owner && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
                GetAncestor(hwnd, GA_ROOTOWNER) == s->owner) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

ApplicationWindow::ApplicationWindow(HINSTANCE instance, const ProgramIcons& icons, const std::string& title,
                                     std::function<void()> on_close)
    : instance_(instance), on_close_(std::move(on_close)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc =
        window_object_procedure<ApplicationWindow, &ApplicationWindow::hwnd_, &ApplicationWindow::handle_message>;
    wc.hInstance = instance_;
    // The task bar and the window switcher show these.
    wc.hIcon = icons.large_icon;
    wc.hIconSm = icons.small_icon;
    wc.lpszClassName = application_window_class;
    if (!RegisterClassExW(&wc)) {
        throw std::runtime_error("cannot register the application window's class: " +
                                 system_error_text(GetLastError()));
    }
    // A caption, a system menu and a minimise box, as the task bar expects of
    // an application's window: its menu offers Close, a click minimises.
    const POINT at = off_every_screen();
    hwnd_ = CreateWindowExW(0, application_window_class, to_utf16(title).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, at.x, at.y, 0, 0, nullptr, nullptr,
                            instance_, this);
    if (!hwnd_) {
        const DWORD error = GetLastError();
        UnregisterClassW(application_window_class, instance_);
        throw std::runtime_error("cannot create the application window: " + system_error_text(error));
    }
}

ApplicationWindow::~ApplicationWindow() {
    if (hwnd_) {
        DestroyWindow(hwnd_);
    }
    UnregisterClassW(application_window_class, instance_);
}

void ApplicationWindow::set_title(const std::string& title) { SetWindowTextW(hwnd_, to_utf16(title).c_str()); }

void ApplicationWindow::show() {
    if (!IsWindowVisible(hwnd_)) {
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
}

LRESULT ApplicationWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CLOSE:
        // The program decides what a close means; this window stays.
        on_close_();
        return 0;
    case WM_ACTIVATE:
        // Chosen in the task bar or the window switcher: the keyboard and the
        // front go to the window of ours on top, not to this one, which
        // nobody can see. (The system's last active popup would not do: it
        // is this window itself by now.)
        if (LOWORD(wparam) != WA_INACTIVE) {
            if (const HWND front = front_owned_window(hwnd_)) {
                SetActiveWindow(front);
                return 0;
            }
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace platform
