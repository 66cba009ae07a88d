// The error box of the Windows program: the system's task dialog with the
// error icon and the two buttons OK (the default) and Abort, which no
// standard message box offers together.
// Limits: the task dialog lives in version 6 of the common controls, which
// the program's manifest selects; where it cannot be had, a plain message
// box with OK alone stands in and the answer is OK.
// Dependencies: comctl32 (looked up at run time), user32.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {

// Modal above `owner` (may be null). Escape and the close box answer OK;
// only the Abort button answers Abort.
ErrorBoxAnswer show_win32_error_box(HWND owner, const std::string& caption, const std::string& text);

}  // namespace platform
