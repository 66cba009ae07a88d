// See win32_error_box.h: the box, its stand-in and dependencies.
#include "platform/win32/win32_error_box.h"

#include <commctrl.h>

#include <iterator>

#include "platform/win32/utf16.h"

namespace platform {

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Looked up rather than imported: an import the loader cannot satisfy (the
// old common controls) would stop the program before it could report
// anything at all. The library, once loaded, stays for the whole run.
TaskDialogIndirectFunction find_task_dialog() {
    static const TaskDialogIndirectFunction function = [] {
        const HMODULE comctl = LoadLibraryW(L"comctl32.dll");
        return comctl ? reinterpret_cast<TaskDialogIndirectFunction>(
                            reinterpret_cast<void (*)()>(GetProcAddress(comctl, "TaskDialogIndirect")))
                      : nullptr;
    }();
    return function;
}

}  // namespace

ErrorBoxAnswer show_win32_error_box(HWND owner, const std::string& caption, const std::string& text) {
    const std::wstring title = to_utf16(caption);
    const std::wstring content = to_utf16(text);
    if (const TaskDialogIndirectFunction task_dialog = find_task_dialog()) {
        const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"OK"}, {IDABORT, L"Abort"}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof(config);
        config.hwndParent = owner;
        // Escape and the close box give IDCANCEL, which counts as OK.
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = content.c_str();
        config.cButtons = static_cast<UINT>(std::size(buttons));
        config.pButtons = buttons;
        config.nDefaultButton = IDOK;
        int pressed = 0;
        if (SUCCEEDED(task_dialog(&config, &pressed, nullptr, nullptr))) {
            return pressed == IDABORT ? ErrorBoxAnswer::Abort : ErrorBoxAnswer::Ok;
        }
    }
    MessageBoxW(owner, content.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    return ErrorBoxAnswer::Ok;
}

}  // namespace platform
