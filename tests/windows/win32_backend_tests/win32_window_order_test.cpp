// Which of the game's windows a second start and the task bar bring
// forward (front_owned_window): windows made as the program makes them,
// owned by an application window that is never shown, then shown, hidden
// and disabled as a round, the dialog and an error box leave them.
#include <windows.h>

#include <string>

#include "platform/win32/win32_application_window.h"
#include "tests/windows/win32_backend_tests/table_check.h"

namespace {

constexpr wchar_t kClass[] = L"KramplikiWindowOrderCheck";

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A top-level window of the check's class, hidden, owned by `owner` (none
// for another program's window).
HWND make_window(const wchar_t* name, HWND owner) {
    return CreateWindowExW(0, kClass, name, WS_POPUP, 10, 10, 200, 100, owner, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

void put_on_top(HWND hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

void show(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    put_on_top(hwnd);
}

void TheWindowOnTopThatTakesInputComesForward(table_check::Table& table) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = plain_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);

    const HWND application = make_window(L"application", nullptr);
    const HWND main_window = make_window(L"main window", application);
    const HWND dialog = make_window(L"dialog", main_window);
    const HWND error_box = make_window(L"error box", dialog);
    const HWND other_program = make_window(L"another program's window", nullptr);
    const auto name_of = [&](HWND hwnd) -> std::string {
        if (hwnd == nullptr)
            return "none";
        if (hwnd == application)
            return "the application window";
        if (hwnd == main_window)
            return "the main window";
        if (hwnd == dialog)
            return "the dialog";
        if (hwnd == error_box)
            return "the error box";
        if (hwnd == other_program)
            return "another program's window";
        return "a window not of the check";
    };
    const auto front = [&] { return name_of(platform::front_owned_window(application)); };

    table.row("nothing shown yet", front(), "none");

    show(main_window);
    table.row("the main window alone", front(), "the main window");

    // The dialog stands above the main window, both enabled: the program
    // itself keeps input from the window under it.
    show(dialog);
    table.row("the dialog up over the main window", front(), "the dialog");

    // A message box disables the window it belongs to.
    EnableWindow(dialog, FALSE);
    show(error_box);
    table.row("an error box over the dialog", front(), "the error box");

    show(other_program);
    table.row("another program's window over them all", front(), "the error box");

    ShowWindow(error_box, SW_HIDE);
    EnableWindow(dialog, TRUE);
    table.row("the error box gone again", front(), "the dialog");

    ShowWindow(dialog, SW_HIDE);
    table.row("the dialog answered", front(), "the main window");

    ShowWindow(main_window, SW_HIDE);
    table.row("every window of the game hidden", front(), "none");

    for (const HWND hwnd : {other_program, error_box, dialog, main_window, application}) {
        DestroyWindow(hwnd);
    }
    UnregisterClassW(kClass, GetModuleHandleW(nullptr));
}

table_check::Table window_order("Win32WindowOrder.TheWindowOnTopThatTakesInputComesForward",
                                TheWindowOnTopThatTakesInputComesForward);

}  // namespace
