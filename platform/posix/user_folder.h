// A folder of the user's own on a POSIX system, for the files nobody else
// may read, replace or plant: the one-game lock and its socket, and the
// sound when no temporary folder is named. A shared folder such as /tmp is
// where another account can leave a file or a link at any name we would
// pick, so we never write straight into one.
// Dependencies: POSIX files.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// True when `path` is a folder (not a link to one) owned by this user and
// closed to everyone else. With `create`, a missing folder is made so first.
bool is_private_folder(const std::string& path, bool create, std::string& error);

struct UserFolder {
    std::string path;     // without a trailing separator
    std::string refusal;  // why `path` must not be used; empty when it is private
};

// XDG_RUNTIME_DIR when that is a private folder (absolute, the user's,
// closed to others), else "krampliki-<uid>" under `shared_root`, made
// private if missing. Someone else's folder, a link or a file at that name
// is refused, never followed or opened up.
UserFolder users_own_folder(const EnvironmentLookup& env, const std::string& shared_root);
// The name of that folder under `shared_root`, nothing checked or made.
std::string users_folder_under(const std::string& shared_root);

// The value of `name` when it is an absolute path: a relative one would
// depend on whatever folder the program was started in.
std::optional<std::string> absolute_path_variable(const EnvironmentLookup& env, const char* name);

}  // namespace platform
