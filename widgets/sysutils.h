// The system services the game uses, in the shape of a classic RTL: the
// environment, the pointer, and streams over a resource and over a file.
// They raise the usual error texts.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "widgets/types.h"

namespace widgets {

class EResNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder temporary files go into, with its trailing separator so that a
// file name can follow it: TEMP, else TMP, else the system's default (see
// Platform::temp_folder).
std::string GetTempDir();

// The pointer's place on the screen: the finger's while a finger holds a
// control, else the mouse's.
Point MouseCursorPos();

// Read-only bytes of a raw-data resource of the program.
class TResourceStream {
public:
    // Raises "Resource "<name>" not found".
    explicit TResourceStream(const std::string& name);
    std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

// A file created (or emptied) for writing, not shared while open.
class TFileStream {
public:
    // Raises "Unable to create file "<path>": <the system's text>".
    explicit TFileStream(const std::string& path);
    ~TFileStream();
    // Raises "Stream write error" when not every byte could be written.
    void WriteBuffer(std::span<const uint8_t> bytes);

private:
    std::unique_ptr<platform::OutputFile> file_;
};

}  // namespace widgets
