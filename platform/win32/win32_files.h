// File creation, the existence test and the system's text for an error,
// with the W functions of the Windows API.
// Limits: paths up to MAX_PATH (the program does not declare itself aware
// of long paths); the error texts are in the user's language.
// Dependencies: kernel32.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Creates or empties the file for reading and writing, shared with nobody
// while it is open. On failure returns null and puts the system's text for
// the error in `error`.
std::unique_ptr<OutputFile> create_win32_file(const std::string& path, std::string& error);

// True when `path` names an existing file that is not a folder.
bool win32_file_exists(const std::string& path);

// The system's message for an error code, one line, in UTF-8.
std::string system_error_text(DWORD code);

}  // namespace platform
