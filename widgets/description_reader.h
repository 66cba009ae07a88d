// Builds a window from its window description: the window's settings, then
// every component in the order listed (the drawing order), their pictures
// decoded from the program's resources, their events bound by name to the
// window class's published handlers and its published fields filled. Any
// name that cannot be matched is an error, never silently dropped.
#pragma once

#include <string>
#include <string_view>

namespace widgets {

class TForm;

// `text` is the description (TOML); `resource` its name, for error messages.
// Throws EDescriptionError.
void ReadDescription(TForm& form, std::string_view text, const std::string& resource);

}  // namespace widgets
