// Process entry of the Windows program: starts the Win32 back-end and runs
// the program on it. The program reports its own errors through the
// platform; only a back-end that cannot start at all ends up here, in a
// plain message box, since a GUI program has no console to write to.
// Dependencies: user32.
#include <windows.h>

#include <exception>

#include "platform/win32/utf16.h"
#include "platform/win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        platform::Win32Platform platform;
        return platform::program_main(platform);
    } catch (const std::exception& e) {
        MessageBoxW(nullptr, platform::to_utf16(e.what()).c_str(), L"krampliki", MB_OK | MB_ICONERROR);
        return 1;
    }
}
