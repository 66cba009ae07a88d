// The program's icon, MAINICON, at the two sizes the system asks of a
// window class: the large one (Alt+Tab, the task bar) and the small one.
// Limits: a missing resource gives null handles, and the system's default
// application icon shows in their place.
// Dependencies: user32.
#pragma once

#include <windows.h>

namespace platform {

struct ProgramIcons {
    HICON large_icon = nullptr;
    HICON small_icon = nullptr;
};

// Shared icons of the module: loaded once, never freed.
ProgramIcons load_program_icons(HINSTANCE instance);

}  // namespace platform
