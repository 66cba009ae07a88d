/*
 * Starts from the fallback, lets the first usable variable replace it, then completes the result
 * with a separator.
 */
#include "platform/temp_folder.h"

namespace platform {

std::string temp_folder_from(Platform& system, std::initializer_list<const char*> variables,
                             std::string_view last_resort, char separator) {
    std::string folder(last_resort);
    for (const char* name : variables) {
        if (std::optional<std::string> value = system.env(name); value && !value->empty()) {
            folder = std::move(*value);
            break;
        }
    }
    // Emptiness is tested first because back() on an empty string is undefined.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += separator;
    }
    return folder;
}

}  // namespace platform
