/*
 * Hands resources, image decoding, jobs and files on to free functions, and adds rules of its own
 * only around the temporary folder. temp_folder picks the folder's name; create_file asks
 * own_temp_folder() again when a path lies in the user's folder under shared_temp_root, and passes
 * on its refusal. Variables are read through the virtual env(), so an override in a derived class
 * steers the choice of folder too.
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

// Without the platform:: qualifier the name would find this member and call itself without end.
Size PosixServices::image_size(std::span<const uint8_t> encoded) { return platform::image_size(encoded); }

void PosixServices::decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) {
    platform::decode_image_rows(encoded, at_least, sink);
}

void PosixServices::run_jobs(std::span<const std::function<void()>> jobs) { run_jobs_on_cores(jobs); }

// A variable set to nothing gives an empty string, an unset one nullopt.
std::optional<std::string> PosixServices::env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The '/' added to the prefix ends the uid: for uid 100, a path in the folder of uid 1000 does not
// match.
std::unique_ptr<OutputFile> PosixServices::create_file(const std::string& path, std::string& error) {
    // The user's folder in the shared one is checked again now, not only
    // when its name was chosen.
    if (path.starts_with(users_folder_under(shared_temp_root) + '/')) {
        if (const UserFolder own = own_temp_folder(); !own.refusal.empty()) {
            error = own.refusal;
            return nullptr;
        }
    }
    return create_posix_file(path, error);
}

bool PosixServices::file_exists(const std::string& path) { return posix_file_exists(path); }

EnvironmentLookup PosixServices::environment() {
    return [this](const char* name) { return env(name); };
}

UserFolder PosixServices::own_temp_folder() { return users_own_folder(environment(), shared_temp_root); }

std::string PosixServices::temp_folder() {
    std::optional<std::string> named = first_named_folder(*this, {"TEMP", "TMP"});
    if (!named) {
        named = absolute_path_variable(environment(), "TMPDIR");
    }
    // The refusal is dropped here, so a refused folder's name is returned all the same.
    return as_folder(named ? std::move(*named) : own_temp_folder().path, '/');
}

}  // namespace platform
