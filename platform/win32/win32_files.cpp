// See win32_files.h: the file services, their limits and dependencies.
#include "platform/win32/win32_files.h"

#include <algorithm>
#include <cwctype>
#include <limits>

#include "platform/win32/utf16.h"

namespace platform {

namespace {

class Win32OutputFile final : public OutputFile {
public:
    explicit Win32OutputFile(HANDLE file) : file_(file) {}
    ~Win32OutputFile() override { CloseHandle(file_); }
    Win32OutputFile(const Win32OutputFile&) = delete;
    Win32OutputFile& operator=(const Win32OutputFile&) = delete;

    size_t write(std::span<const uint8_t> data) override {
        size_t done = 0;
        while (done < data.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<size_t>(data.size() - done, std::numeric_limits<DWORD>::max()));
            DWORD written = 0;
            if (!WriteFile(file_, data.data() + done, chunk, &written, nullptr) || written == 0) {
                break;  // a full disk or a failing device: report the short count
            }
            done += written;
        }
        return done;
    }

private:
    HANDLE file_;
};

}  // namespace

std::string system_error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer) {
        return "system error " + std::to_string(code);
    }
    // The system ends its messages with a line break, which has no place in
    // the middle of our own message; a break inside one becomes a space.
    std::wstring text;
    for (const wchar_t c : std::wstring_view(buffer, length)) {
        if (c != L'\r') {
            text += c == L'\n' ? L' ' : c;
        }
    }
    LocalFree(buffer);
    while (!text.empty() && std::iswspace(text.back())) {
        text.pop_back();
    }
    return to_utf8(text);
}

std::unique_ptr<OutputFile> create_win32_file(const std::string& path, std::string& error) {
    const HANDLE file = CreateFileW(to_utf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = system_error_text(GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32OutputFile>(file);
}

bool win32_file_exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(to_utf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace platform
