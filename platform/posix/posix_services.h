// The services the Linux back-ends (SDL and headless) offer alike, written
// once: resources linked into the executable, PNG/JPEG decoding, jobs on the
// processor's cores, the process environment, files and the temporary
// folder. A back-end derives from this class and implements the rest of the
// contract; it overrides a service here only where it serves it otherwise
// (the headless back-end's scripted environment and resource overrides).
// Dependencies: platform/embedded, platform/decode, platform/posix files and
// jobs and its user folder, platform/temp_folder.
#pragma once

#include "platform/platform.h"
#include "platform/posix/user_folder.h"

namespace platform {

class PosixServices : public Platform {
public:
    std::span<const uint8_t> find_resource(std::string_view name) override;
    Size image_size(std::span<const uint8_t> encoded) override;
    void decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) override;
    void run_jobs(std::span<const std::function<void()>> jobs) override;
    std::optional<std::string> env(const char* name) override;
    // A file in the user's own temporary folder (see temp_folder) is made
    // only while that folder is still private: a folder someone else
    // planted at its name under /tmp is refused with the reason.
    std::unique_ptr<OutputFile> create_file(const std::string& path, std::string& error) override;
    bool file_exists(const std::string& path) override;
    // TEMP, else TMP, else TMPDIR when it is an absolute path, else the
    // user's own folder (users_own_folder under shared_temp_root): never the shared
    // /tmp itself, where another account's file of the same name would
    // block us, nor the empty name, which would put the file in whatever
    // the current folder happens to be. The variables are read through
    // env(), so a back-end that keeps its environment elsewhere is asked.
    std::string temp_folder() override;

    // The folder every account shares, under which the user's own is made:
    // the system's /tmp; tests give a scratch one.
    std::string shared_temp_root = "/tmp";

private:
    EnvironmentLookup environment();
    UserFolder own_temp_folder();
};

}  // namespace platform
