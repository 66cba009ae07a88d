/*
 * Gives the contract suite its own access to the operating system, with separate Windows and POSIX
 * code for thread use, pauses and environment variables, and mostly shared code for scratch
 * folders. ProcessEnvironment notes a variable's earlier value before changing it and writes the
 * noted values back when destroyed. ScratchFolder creates a randomly named folder, resolves the
 * names it is given inside it and deletes it at the end. Failed set-up throws, while the
 * destructors ignore a refusal by the system.
 */
#include "tests/platform/contract/contract_os.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace platform::contract {

namespace {

// Going through char8_t marks the bytes as UTF-8. From a plain char string, Windows would read
// them in its current code page and garble Cyrillic names.
std::filesystem::path from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32
std::wstring wide(std::string_view text) { return from_utf8(text).wstring(); }
#endif

}  // namespace

#ifdef _WIN32

ThreadUse thread_use() {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) {
        throw std::runtime_error("GetThreadTimes failed");
    }
    // A FILETIME counts 100 ns units in two 32-bit halves. The high half is widened before the
    // shift so no bits are lost, and dividing by 10 gives microseconds: 156250 units are 15625 us.
    const auto hundreds_of_ns = [](FILETIME t) { return uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime; };
    return {(hundreds_of_ns(kernel) + hundreds_of_ns(user)) / 10, std::nullopt};
}

void pause_ms(uint32_t ms) { Sleep(ms); }

std::optional<std::string> ProcessEnvironment::get(const char* name) {
    const std::wstring wide_name = wide(name);
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        // A length of 0 can mean an empty variable or a missing one. Only the error code tells
        // them apart, so a stale one must be cleared first.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), text.data(), static_cast<DWORD>(text.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        // When the text fits, the length leaves out the terminator; otherwise it is the size
        // needed with it. A value of 5001 units first returns 5002, the buffer grows to that, and
        // the second call returns 5001, which fits.
        const bool fits = length < text.size();
        text.resize(length);
        if (fits) {
            return to_utf8(std::filesystem::path(text));
        }
    }
}

bool ProcessEnvironment::put(const char* name, const std::optional<std::string>& value) {
    // Windows reports failure when asked to remove a variable that isn't set, so a removal counts
    // as done whatever the call returns.
    return SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr) || !value;
}

#else

ThreadUse thread_use() {
    rusage use{};
    if (getrusage(RUSAGE_THREAD, &use) != 0) {
        throw std::system_error(errno, std::generic_category(), "getrusage");
    }
    const auto us = [](timeval t) {
        return static_cast<uint64_t>(t.tv_sec) * 1'000'000 + static_cast<uint64_t>(t.tv_usec);
    };
    return {us(use.ru_utime) + us(use.ru_stime), static_cast<uint64_t>(use.ru_nvcsw)};
}

void pause_ms(uint32_t ms) {
    // The nanoseconds must stay below one second or nanosleep refuses them: 1500 ms becomes 1 s
    // and 500,000,000 ns. A signal cuts the sleep short, and the loop then sleeps for the time
    // left.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::optional<std::string> ProcessEnvironment::get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

bool ProcessEnvironment::put(const char* name, const std::optional<std::string>& value) {
    return (value ? setenv(name, value->c_str(), 1) : unsetenv(name)) == 0;
}

#endif

void ProcessEnvironment::set(const char* name, const std::optional<std::string>& value) {
    // try_emplace keeps the first value noted, so a variable set several times still goes back to
    // what it was before the first change. A noted nullopt means it is removed again.
    before_.try_emplace(name, get(name));
    if (!put(name, value)) {
        throw std::runtime_error(std::string("cannot set the variable ") + name);
    }
}

ProcessEnvironment::~ProcessEnvironment() {
    for (const auto& [name, value] : before_) {
        put(name.c_str(), value);
    }
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    for (;;) {
        folder_ = std::filesystem::temp_directory_path() / ("krampliki-contract-" + std::to_string(random()));
        // False means the name is already taken, so another number is tried. Other failures throw,
        // which keeps the loop from running forever.
        if (std::filesystem::create_directory(folder_)) {
            // Closed to others, as a folder of the user's own would be.
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;  // a folder the system holds on to is left to it
    std::filesystem::remove_all(folder_, ignored);
}

// The name must be relative, because joining an absolute path would replace the folder.
std::filesystem::path ScratchFolder::at(std::string_view name) const { return folder_ / from_utf8(name); }

// An empty name gives the folder itself with a separator at its end, which the temporary folder
// case relies on.
std::string ScratchFolder::path(std::string_view name) const { return to_utf8(at(name)); }

std::string ScratchFolder::read(std::string_view name) const {
    std::ifstream in(at(name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path(name));
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(at(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) {
        throw std::runtime_error("cannot write " + path(name));
    }
}

void ScratchFolder::make_folder(std::string_view name) const { std::filesystem::create_directory(at(name)); }

bool ScratchFolder::is_folder(std::string_view name) const { return std::filesystem::is_directory(at(name)); }

void ScratchFolder::make_link(std::string_view name, std::string_view target) const {
    std::filesystem::create_symlink(at(target), at(name));
}

bool ScratchFolder::make_fifo(std::string_view name) const {
#ifdef _WIN32
    (void)name;
    return false;
#else
    if (mkfifo(path(name).c_str(), 0600) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path(name));
    }
    return true;
#endif
}

}  // namespace platform::contract
