// The rule every back-end answers Platform::temp_folder by, so that the
// program finds its temporary folder the same way on every system and the
// tests on one back-end check the code the others run.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

// The first of `variables` (read through `system`, from wherever that
// back-end keeps its environment) that is set and not empty.
std::optional<std::string> first_named_folder(Platform& system, std::initializer_list<const char*> variables);

// `folder` with `separator` appended unless it is empty or already ends in a
// separator of either system ('\\' or '/').
std::string as_folder(std::string folder, char separator);

}  // namespace platform
