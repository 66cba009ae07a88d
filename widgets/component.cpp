#include "widgets/component.h"

#include <algorithm>
#include <cctype>

namespace widgets {

bool SameText(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (const auto& child : components_) {
        if (SameText(child->Name, name)) {
            return child.get();
        }
    }
    return nullptr;
}

}  // namespace widgets
