// File-system faults that hold for root too, where permission bits stop
// nothing: an immutable file or folder, a tiny or read-only tmpfs. Each
// helper undoes its fault when it goes, so the scratch folder can be removed.
// Either may be unavailable (no privilege, a file system without the flag);
// `error` then says why, for the test to skip with.
#pragma once

#include <filesystem>
#include <string>

namespace robustness {

// The "immutable" inode flag (chattr +i): nothing may create, write or
// remove anything there, not even root.
class Immutable {
public:
    explicit Immutable(std::filesystem::path path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool ok() const { return error.empty(); }
    // Takes the flag off again.
    void Lift();

    std::string error;

private:
    bool Set(bool on);
    std::filesystem::path path_;
    bool on_ = false;
};

// A tmpfs of `size` bytes mounted over the folder `at`, read-only if asked.
class TinyDisk {
public:
    TinyDisk(std::filesystem::path at, size_t size, bool read_only);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool ok() const { return error.empty(); }
    // Remounts it writable, with room for `size` bytes.
    void Grow(size_t size);

    std::string error;

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

}  // namespace robustness
