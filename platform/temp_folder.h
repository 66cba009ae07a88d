// The rule every back-end answers Platform::temp_folder by, so that the
// program finds its temporary folder the same way on every system and the
// tests on one back-end check the code the others run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The first of `variables` (read through `system`, from wherever that
// back-end keeps its environment) that is set and not empty, else
// `last_resort`; with `separator` appended unless the folder is empty or
// already ends in a separator of either system ('\\' or '/').
std::string temp_folder_from(Platform& system, std::initializer_list<const char*> variables,
                             std::string_view last_resort, char separator);

}  // namespace platform
