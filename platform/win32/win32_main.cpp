// Process entry of the Windows program: a second start in a session where
// the game already runs brings that game forward and ends; otherwise starts
// the Win32 back-end and runs the program on it. The program reports its own errors through the
// platform; only a back-end that cannot start at all ends up here, in a
// plain message box, since a GUI program has no console to write to.
// Dependencies: user32.
#include <windows.h>

#include <exception>

#include "platform/win32/utf16.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_second_start.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything is loaded. A game still starting, or held up by its
    // start-up error box, shows no window to bring forward; this start ends
    // all the same, as a second game would end the same way.
    if (platform::another_game_runs_in_this_session()) {
        platform::bring_running_game_forward();
        return 0;
    }
    try {
        platform::Win32Platform platform;
        return platform::program_main(platform);
    } catch (const std::exception& e) {
        MessageBoxW(nullptr, platform::to_utf16(e.what()).c_str(), L"krampliki", MB_OK | MB_ICONERROR);
        return 1;
    }
}
