// A class's window-description properties, listed once: each name beside
// how its value is read into the component. A class's ReadProperty walks
// its own list and hands any other name to its base class.
#pragma once

#include <cstddef>
#include <string_view>

#include "widgets/property_value.h"

namespace widgets {

template <class Component>
struct Property {
    std::string_view name;
    void (*read)(Component& component, const PropertyValue& value);
};

// Reads the property `name` by `list` into `component`; false when the
// list has no property of that name.
template <class Component, std::size_t N>
bool ReadListed(const Property<Component> (&list)[N], Component& component, std::string_view name,
                const PropertyValue& value) {
    for (const Property<Component>& property : list) {
        if (property.name == name) {
            property.read(component, value);
            return true;
        }
    }
    return false;
}

}  // namespace widgets
