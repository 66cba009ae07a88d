// The value of one property of a window description, as a component reads
// it in its ReadProperty: read as the type the property wants, or as the
// name of a published handler or of a control of the same window. Each
// reading throws EDescriptionError when the value does not fit; the
// description's reader adds the window, the component and the property.
//
// An interface rather than the parser's node, so that the controls' headers
// need no TOML parser: only the description's reader knows the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "widgets/exceptions.h"
#include "widgets/published.h"
#include "widgets/types.h"

namespace widgets {

// The value `name` stands for in `names`, whose values are of that `kind`;
// throws EDescriptionError when it stands for none.
template <class T, std::size_t N>
T NamedValue(const std::string& name, const EnumName<T> (&names)[N], const char* kind) {
    for (const auto& [text, item] : names) {
        if (name == text) {
            return item;
        }
    }
    throw EDescriptionError("unknown " + std::string(kind) + " \"" + name + "\"");
}

class PropertyValue {
public:
    virtual int Int() const = 0;
    virtual bool Bool() const = 0;
    virtual std::string Text() const = 0;
    // "clWhite", "clPurple", "clBlack", "clDefault" or "#RRGGBB"; 0xRRGGBB.
    virtual uint32_t Color() const = 0;
    virtual TFont Font() const = 0;
    virtual TAnchors Anchors() const = 0;
    virtual TBorderSpacing BorderSpacing() const = 0;

    // A value of the enumeration E, by one of the names listed beside it
    // (EnumNames<E>).
    template <class E>
    E Named() const {
        return NamedValue(Text(), EnumNames<E>::names, EnumNames<E>::kind);
    }

    // An anchor side table ({ Control = "Name", Side = "asrTop" }). The
    // control it names may be listed later in the description, so `side`
    // learns its control once every component of the window is made.
    virtual void AnchorSide(TAnchorSide& side) const = 0;

    // The window class's published handler that the value names, for an
    // event of type Event (TNotifyEvent or TMouseEvent).
    template <class Event>
    Event Handler() const {
        const Event* typed = std::get_if<Event>(&NamedHandler());
        if (!typed) {
            throw EDescriptionError("handler \"" + Text() + "\" does not fit this event");
        }
        return *typed;
    }

protected:
    ~PropertyValue() = default;

    // The handler of that name, of whatever signature; throws when the
    // window class publishes none.
    virtual const PublishedHandler& NamedHandler() const = 0;
};

}  // namespace widgets
