// UTF-8 <-> UTF-16 at the edge between the contract (UTF-8 everywhere) and
// the W functions of the Windows API.
// Limits: malformed input is not refused; the system puts U+FFFD in place
// of what it cannot convert, which is the best a path or a message can get.
// Dependencies: kernel32 (MultiByteToWideChar, WideCharToMultiByte).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

}  // namespace platform
