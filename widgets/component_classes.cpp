#include "widgets/component_classes.h"

#include "widgets/button.h"
#include "widgets/image.h"
#include "widgets/label.h"
#include "widgets/playsound.h"
#include "widgets/timer.h"

namespace widgets {

namespace {

struct ComponentClass {
    std::string_view name;
    std::unique_ptr<TComponent> (*make)();
};

template <class C>
std::unique_ptr<TComponent> Make() {
    return std::make_unique<C>();
}

// Every class a window description may name. A new component class is its
// own files, reading its own properties, and one line here. A constant
// table: nothing is registered while the program starts.
constexpr ComponentClass kClasses[] = {
    {"TImage", Make<TImage>}, {"TLabel", Make<TLabel>},         {"TButton", Make<TButton>},
    {"TTimer", Make<TTimer>}, {"Tplaysound", Make<Tplaysound>},
};

}  // namespace

std::unique_ptr<TComponent> MakeComponent(std::string_view class_name) {
    for (const ComponentClass& c : kClasses) {
        if (c.name == class_name) {
            return c.make();
        }
    }
    return nullptr;
}

}  // namespace widgets
