// The application-level window of the Windows program: the one window the
// task bar and the window switcher (Alt+Tab) show for the program, under the
// application's title and with the program's icon, while the windows the
// program shows keep their own captions.
// It is never seen itself: it has no size and stands off every screen (Wine
// would map even a window of no size as a 1 x 1 X window). The program's
// windows are owned by it, so none gets a task bar button of its own and
// they are minimised and restored with it. Chosen in the task bar or the
// window switcher, it hands the activation to the owned window on top; the
// task bar's close command reaches the program as a callback.
// Limits: one per program, on the thread that runs the program's windows.
// Dependencies: user32.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/win32_icons.h"

namespace platform {

// The application window's class, by which another start of the program
// finds it.
inline constexpr wchar_t application_window_class[] = L"KramplikiApplication";

// The window `owner` owns, directly or through another, that stands highest
// on the screen and takes input: the dialog above the main window, the
// error box above both. Null when none is shown.
HWND front_owned_window(HWND owner);

class ApplicationWindow {
public:
    // Registers its window class and creates the window, hidden. Throws
    // std::runtime_error when either fails.
    ApplicationWindow(HINSTANCE instance, const ProgramIcons& icons, const std::string& title,
                      std::function<void()> on_close);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    // The owner to give the program's windows.
    HWND handle() const { return hwnd_; }
    void set_title(const std::string& title);
    // Puts the task bar button up, without taking the activation; called when
    // an owned window is shown, so that a start that fails before any window
    // shows leaves no button behind its error box.
    void show();

private:
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    std::function<void()> on_close_;
};

}  // namespace platform
