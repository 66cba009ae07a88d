// Text for the probes run under Wine by the Windows checks: a window's
// title, and JSON strings for their answers on standard output. Every
// character outside ASCII is written as \uXXXX, so that no code page stands
// between Wine and the checks (Wine's console would turn Cyrillic names
// into question marks).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline std::wstring window_text(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::string json_string(const std::wstring& text) {
    std::string out = "\"";
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + "\"";
}
