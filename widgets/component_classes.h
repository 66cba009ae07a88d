// The component classes a window description may name in a component's
// Class, found by name.
#pragma once

#include <memory>
#include <string_view>

#include "widgets/component.h"

namespace widgets {

// A new component of the class named `class_name`; null when no class of
// that name is registered.
std::unique_ptr<TComponent> MakeComponent(std::string_view class_name);

}  // namespace widgets
