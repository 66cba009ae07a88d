// See utf16.h: the conversions, their limits and dependencies.
#include "platform/win32/utf16.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace platform {

namespace {

// The conversion calls count in int; nothing the program handles comes near.
int checked_length(size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<int>(size);
}

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int in = checked_length(utf8.size());
    const int out = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
    std::wstring result(static_cast<size_t>(out), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, result.data(), out);
    return result;
}

std::string to_utf8(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int in = checked_length(utf16.size());
    const int out = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(out), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, result.data(), out, nullptr, nullptr);
    return result;
}

}  // namespace platform
