/*
 * Finds a folder that only this user can enter. users_own_folder tries the runtime folder first,
 * then the one under the shared root, and is_private_folder judges both. A failure comes back as
 * text, not as an exception.
 */
#include "platform/posix/user_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool is_private_folder(const std::string& path, bool create, std::string& error) {
    // A name already taken is no error yet: the checks below decide whether what stands there will
    // do.
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // O_NOFOLLOW: a link planted in the folder's place is refused, not followed.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + (errno == ELOOP || errno == ENOTDIR ? "not a folder" : std::strerror(errno));
        return false;
    }
    // Asking the open descriptor, not the path, ties the answer to the folder opened above, even
    // if the name is replaced meanwhile.
    struct stat st {};
    const bool read = fstat(fd, &st) == 0;
    close(fd);
    // Any bit for group or others refuses: 0750 & 077 leaves 050, while 0700 leaves 0.
    if (!read || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        error = path + ": not a folder of this user closed to others";
        return false;
    }
    return true;
}

std::optional<std::string> absolute_path_variable(const EnvironmentLookup& env, const char* name) {
    std::optional<std::string> value = env(name);
    if (value && value->starts_with('/')) {
        return value;
    }
    return std::nullopt;
}

std::string users_folder_under(const std::string& shared_root) {
    return shared_root + "/krampliki-" + std::to_string(getuid());
}

UserFolder users_own_folder(const EnvironmentLookup& env, const std::string& shared_root) {
    std::string ignored;
    if (std::optional<std::string> runtime = absolute_path_variable(env, "XDG_RUNTIME_DIR");
        runtime && is_private_folder(*runtime, false, ignored)) {
        return {std::move(*runtime), ""};
    }
    UserFolder own{users_folder_under(shared_root), ""};
    // The result needs no test, as each failure fills own.refusal.
    is_private_folder(own.path, true, own.refusal);
    return own;
}

}  // namespace platform
