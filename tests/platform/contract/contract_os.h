// What the contract cases and rigs need of the system they run on, for
// themselves rather than of the back-end under test: how much the waiting
// thread worked, a pause, the process's environment, a scratch folder.
// POSIX and Windows alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::contract {

// What the calling thread has used so far.
struct ThreadUse {
    uint64_t cpu_us = 0;  // processor time, user and system
    // How often it gave the processor up to wait; where the system counts it.
    std::optional<uint64_t> waits;
};
ThreadUse thread_use();

void pause_ms(uint32_t ms);

// Variables of this process's environment set for a while: each one is put
// back as it was when this ends.
class ProcessEnvironment {
public:
    ProcessEnvironment() = default;
    ~ProcessEnvironment();
    ProcessEnvironment(const ProcessEnvironment&) = delete;
    ProcessEnvironment& operator=(const ProcessEnvironment&) = delete;

    // nullopt removes the variable.
    void set(const char* name, const std::optional<std::string>& value);

private:
    static std::optional<std::string> get(const char* name);
    // False when the system refused.
    static bool put(const char* name, const std::optional<std::string>& value);

    std::map<std::string, std::optional<std::string>> before_;
};

// A new, empty folder of this run's own in the system's temporary folder,
// closed to other users, removed with all it holds when this ends. Names are UTF-8.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of `name` inside the folder, in the system's own form.
    std::string path(std::string_view name) const;
    std::string read(std::string_view name) const;
    void write(std::string_view name, std::string_view bytes) const;
    void make_folder(std::string_view name) const;
    bool is_folder(std::string_view name) const;
    void make_link(std::string_view name, std::string_view target) const;
    // False where the system has no FIFOs among its files.
    bool make_fifo(std::string_view name) const;

private:
    std::filesystem::path at(std::string_view name) const;

    std::filesystem::path folder_;
};

}  // namespace platform::contract
