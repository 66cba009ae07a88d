/*
 * Picks the temporary folder: TMPDIR if it has text, otherwise /tmp.
 */
#include "platform/posix/posix_temp_folder.h"

namespace platform {

std::string posix_temp_folder(Platform& system) {
    const std::optional<std::string> tmpdir = system.env("TMPDIR");
    return tmpdir && !tmpdir->empty() ? *tmpdir : "/tmp";
}

}  // namespace platform
