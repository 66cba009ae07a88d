// File creation and the existence test for POSIX systems.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Creates or empties the file for writing, held under an exclusive lock
// while open. Refuses a symbolic link at the final name. On failure returns
// null and puts strerror's text in `error`.
std::unique_ptr<OutputFile> create_posix_file(const std::string& path, std::string& error);

// True when `path` names an existing regular file (links followed).
bool posix_file_exists(const std::string& path);

}  // namespace platform
