// Where temporary files go on a POSIX system when the environment names no
// folder through TEMP or TMP. Every POSIX back-end answers from here, so the
// program and its tests follow one rule.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// TMPDIR when it is set and not empty, else /tmp; never the empty name, which
// would put the file in whatever the current folder happens to be. Reads the
// variable through `system`, from wherever that back-end keeps its environment.
std::string posix_temp_folder(Platform& system);

}  // namespace platform
