/*
 * Connects the platform interface to the free functions that do the work; apart from the
 * environment lookup, each method only passes its arguments on.
 */
#include "platform/posix/posix_services.h"

#include <cstdlib>

#include "platform/decode/image_decoder.h"
#include "platform/embedded/embedded_resources.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_jobs.h"
#include "platform/temp_folder.h"

namespace platform {

std::span<const uint8_t> PosixServices::find_resource(std::string_view name) { return find_embedded_resource(name); }

// The qualifier matters: a bare image_size would find this method and call itself without end.
Size PosixServices::image_size(std::span<const uint8_t> encoded) { return platform::image_size(encoded); }

void PosixServices::decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) {
    platform::decode_image_rows(encoded, at_least, sink);
}

void PosixServices::run_jobs(std::span<const std::function<void()>> jobs) { run_jobs_on_cores(jobs); }

// Unset gives nullopt, while set but empty gives an empty string, so callers can tell them apart.
// The text is copied out of getenv's storage.
std::optional<std::string> PosixServices::env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::unique_ptr<OutputFile> PosixServices::create_file(const std::string& path, std::string& error) {
    return create_posix_file(path, error);
}

bool PosixServices::file_exists(const std::string& path) { return posix_file_exists(path); }

std::string PosixServices::temp_folder() { return temp_folder_from(*this, {"TEMP", "TMP", "TMPDIR"}, "/tmp", '/'); }

}  // namespace platform
