// Builds a window from its window description: the window's settings, then
// every component in the order listed (the drawing order), each reading its
// own properties (a picture is found among the program's resources and only
// its header read; it is decoded when first drawn), their events bound by
// name to the window class's published handlers and its published fields
// filled. Any name that cannot be matched is an error, never silently
// dropped.
#pragma once

#include <string>
#include <string_view>

namespace widgets {

class TForm;

// `text` is the description (TOML); `resource` its name, for error messages.
// Throws EDescriptionError.
void ReadDescription(TForm& form, std::string_view text, const std::string& resource);

}  // namespace widgets
