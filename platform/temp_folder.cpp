/*
 * Picks a folder from environment variables, in the order given, and ends a folder's name with a
 * separator.
 */
#include "platform/temp_folder.h"

namespace platform {

std::optional<std::string> first_named_folder(Platform& system, std::initializer_list<const char*> variables) {
    for (const char* name : variables) {
        if (std::optional<std::string> value = system.env(name); value && !value->empty()) {
            return value;
        }
    }
    return std::nullopt;
}

std::string as_folder(std::string folder, char separator) {
    // The empty check comes first because back() on an empty string is undefined. With '/', "/tmp"
    // becomes "/tmp/".
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += separator;
    }
    return folder;
}

}  // namespace platform
