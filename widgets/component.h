// Components: named objects owned by a window, found again by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/types.h"

namespace widgets {

class PropertyValue;

class TComponent : public TObject {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;

    // Takes ownership of `child`; it is destroyed with this component.
    template <class T>
    T* Own(std::unique_ptr<T> child) {
        T* raw = child.get();
        raw->owner_ = this;
        components_.push_back(std::move(child));
        return raw;
    }

    TComponent* Owner() const { return owner_; }
    // The owned component of that name, compared without regard to case; null if none.
    TComponent* FindComponent(std::string_view name) const;
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }

    // Reads the property `name` of the window description into the
    // component. Each class lists its own properties once (property_list.h)
    // and hands every other name to its base class; false when no class up
    // the line has a property of that name. A window (TForm) is the one
    // exception: its description names the window's own properties only. Throws EDescriptionError when the value does
    // not fit the property. The window's own properties are read before
    // its components', but a component's come in no promised order (the
    // parser sorts them by name), so one property must not wait for
    // another.
    virtual bool ReadProperty(std::string_view name, const PropertyValue& value);

    // Called once the whole window description has been read.
    virtual void Loaded() {}

protected:
    // Destroys the owned components, the latest created first.
    void DestroyComponents() {
        while (!components_.empty()) {
            components_.pop_back();
        }
    }

private:
    TComponent* owner_ = nullptr;
    std::vector<std::unique_ptr<TComponent>> components_;
};

bool SameText(std::string_view a, std::string_view b);

}  // namespace widgets
