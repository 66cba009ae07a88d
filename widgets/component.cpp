/*
 * Finds owned components by name and ends the chain of property readers: a name that is not listed
 * here either comes back as false, which means unknown.
 */
#include "widgets/component.h"

#include <algorithm>
#include <cctype>

#include "widgets/property_list.h"

namespace widgets {

bool SameText(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts are needed because tolower is undefined for negative values, which a plain
        // char outside ASCII can have.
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

bool TComponent::ReadProperty(std::string_view name, const PropertyValue& value) {
    static constexpr Property<TComponent> properties[] = {
        {"Tag", [](TComponent& c, const PropertyValue& v) { c.Tag = v.Int(); }},
    };
    return ReadListed(properties, *this, name, value);
}

}  // namespace widgets
