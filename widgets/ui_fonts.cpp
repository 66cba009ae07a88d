/*
 * Loads each user-interface face from its program resource on first request and keeps it for later
 * calls.
 */
#include "widgets/ui_fonts.h"

#include <memory>
#include <stdexcept>

#include "widgets/application.h"

namespace widgets {

namespace {

std::unique_ptr<Font> LoadFont(const char* resource) {
    const auto bytes = Application->Platform().find_resource(resource);
    if (bytes.empty()) {
        throw std::runtime_error(std::string("Font resource ") + resource + " not found");
    }
    return std::make_unique<Font>(bytes);
}

}  // namespace

const Font& UiFont(bool bold) {
    static std::unique_ptr<Font> regular;
    static std::unique_ptr<Font> heavy;
    // Must be a reference, so that the load below fills the static itself.
    std::unique_ptr<Font>& slot = bold ? heavy : regular;
    if (!slot) {
        // If LoadFont throws, the slot stays null and the next call tries again.
        slot = LoadFont(bold ? "UIFONT_BOLD" : "UIFONT");
    }
    return *slot;
}

}  // namespace widgets
