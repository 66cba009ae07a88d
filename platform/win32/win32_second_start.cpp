#include "platform/win32/win32_second_start.h"

#include <windows.h>

#include "platform/win32/win32_application_window.h"

namespace platform {

bool another_game_runs_in_this_session() {
    // Never closed: the handle goes with the process, and the mutex with it.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Krampliki.OneGame");
    // An existing mutex still yields a valid handle, so only the last error tells the two cases
    // apart.
    return mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

bool bring_running_game_forward() {
    constexpr DWORD patience_ms = 2000;
    constexpr DWORD step_ms = 20;
    for (DWORD waited = 0; waited <= patience_ms; waited += step_ms) {
        if (const HWND application = FindWindowW(application_window_class, nullptr)) {
            if (IsIconic(application)) {
                // Restored as the task bar restores it: the system's own
                // command shows again the windows it hid with their owner,
                // which a bare ShowWindow leaves hidden (Wine does so).
                // Waited for, so that the game's window is up to be found.
                SendMessageTimeoutW(application, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, patience_ms, nullptr);
            }
            if (const HWND front = front_owned_window(application)) {
                SetForegroundWindow(front);
                return true;
            }
        }
        Sleep(step_ms);
    }
    return false;
}

}  // namespace platform
