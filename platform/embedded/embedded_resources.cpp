/*
 * Finds a resource in the embedded_resources() table by name, ignoring letter case: the first
 * match is returned as a view of its bytes, not a copy, and an unknown name gives an empty span.
 */
#include "platform/embedded/embedded_resources.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const uint8_t> find_embedded_resource(std::string_view name) {
    for (const EmbeddedResource& res : embedded_resources()) {
        if (same_name(res.name, name)) {
            return {res.begin, static_cast<size_t>(res.end - res.begin)};
        }
    }
    return {};
}

}  // namespace platform
