/*
 * Thin calls through the global Application, which must exist before any of them runs; each
 * stream's constructor either gets its bytes or file or throws.
 */
#include "widgets/sysutils.h"

#include "widgets/application.h"

namespace widgets {

std::string GetTempDir() { return Application->Platform().temp_folder(); }

Point MouseCursorPos() { return Application->PointerOnScreen(); }

TResourceStream::TResourceStream(const std::string& name) : bytes_(Application->Platform().find_resource(name)) {
    // A resource of zero bytes counts as missing too.
    if (bytes_.empty()) {
        throw EResNotFoundError("Resource \"" + name + "\" not found");
    }
}

TFileStream::TFileStream(const std::string& path) {
    std::string error;
    file_ = Application->Platform().create_file(path, error);
    if (!file_) {
        throw EFCreateError("Unable to create file \"" + path + "\": " + error);
    }
}

TFileStream::~TFileStream() = default;

void TFileStream::WriteBuffer(std::span<const uint8_t> bytes) {
    // A short write throws, but the bytes already written are not taken back.
    if (file_->write(bytes) != bytes.size()) {
        throw EWriteError("Stream write error");
    }
}

}  // namespace widgets
