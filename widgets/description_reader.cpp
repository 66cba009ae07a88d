/*
 * Builds a window's contents from a TOML description. The window's own properties are read first,
 * then each component is created, handed to the form and given its properties through its class's
 * ReadProperty, which pulls typed values out of a NodeValue. Anchors and published fields refer to
 * components by name, so they are resolved after all components exist; then come Loaded, sizing by
 * content and one layout pass. Problems found in the description end the reading with an
 * EDescriptionError that names the resource and the place.
 */
#include "widgets/description_reader.h"

#include <memory>

#include "widgets/component_classes.h"
#include "widgets/description_values.h"
#include "widgets/exceptions.h"
#include "widgets/form.h"
#include "widgets/property_value.h"

namespace widgets {

namespace {

// An anchor may name a component that is created later, so the name is kept until all exist. The
// pointer stays good because the form holds its components through unique_ptr, and the objects do
// not move while that list grows.
struct PendingAnchor {
    TAnchorSide* side;
    std::string control;
};

// Declared ahead because NodeValue keeps a reference to it; the two NodeValue members that call
// into the reader are defined after its body.
class Reader;

// A value of the description as the components read it.
class NodeValue final : public PropertyValue {
public:
    NodeValue(const toml::node& node, Reader& reader) : node_(node), reader_(reader) {}

    int Int() const override { return ReadInt(node_); }
    bool Bool() const override { return ReadBool(node_); }
    std::string Text() const override { return ReadString(node_); }
    uint32_t Color() const override { return ReadColor(node_); }
    TFont Font() const override { return ReadFont(node_); }
    TAnchors Anchors() const override { return ReadAnchors(node_); }
    TBorderSpacing BorderSpacing() const override { return ReadBorderSpacing(node_); }
    void AnchorSide(TAnchorSide& side) const override;

private:
    const PublishedHandler& NamedHandler() const override;

    // Refers into the parsed tree, which lives only while Reader::Read runs, so a component must
    // take what it needs out of the value during ReadProperty.
    const toml::node& node_;
    Reader& reader_;
};

class Reader {
public:
    Reader(TForm& form, const std::string& resource) : form_(form), resource_(resource) {
        // Must come before any reading, since event properties look up their handlers by name
        // while they are read.
        form_.DeclarePublished(published_);
    }

    void Read(std::string_view text) {
        toml::table root;
        try {
            root = toml::parse(text, resource_);
        } catch (const toml::parse_error& error) {
            throw EDescriptionError(resource_ + ": " + std::string(error.description()));
        }
        where_ = form_.ClassName();
        for (const auto& [key, value] : root) {
            // The component tables wait until the loop is done, so that the window's own
            // properties are in place before a control records the client size, wherever the keys
            // stand in the text.
            if (key == "Component") {
                continue;
            }
            ReadProperty(form_, key.str(), value);
        }
        if (const toml::array* components = root["Component"].as_array()) {
            for (const toml::node& node : *components) {
                const toml::table* table = node.as_table();
                if (!table) {
                    Fail(form_.ClassName(), "each component must be a table");
                }
                ReadComponent(*table);
            }
        }
        ResolveAnchors();
        // Done before Loaded, so that code run there can already use the window's component
        // fields.
        FillPublishedFields();
        for (const auto& component : form_.Components()) {
            component->Loaded();
        }
        // Sizes that come from content are settled before Realign places the controls.
        for (TControl* control : form_.Controls()) {
            control->AdjustSize();
        }
        form_.Realign();
    }

private:
    friend class NodeValue;

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw EDescriptionError(resource_ + ": " + where + ": " + what);
    }

    // Runs one property's reading, naming the property in any error.
    template <class F>
    void Try(std::string_view property, F&& read) {
        try {
            read();
        } catch (const EDescriptionError& error) {
            // The value readers throw without knowing the place; this adds it, as in "resource:
            // TMyForm.OkButton.Caption: unknown property".
            Fail(where_ + "." + std::string(property), error.what());
        }
    }

    // Reads one property into `component` through the class's own reading.
    void ReadProperty(TComponent& component, std::string_view name, const toml::node& value) {
        Try(name, [&] {
            if (!component.ReadProperty(name, NodeValue(value, *this))) {
                throw EDescriptionError("unknown property");
            }
        });
    }

    void ReadComponent(const toml::table& table) {
        const toml::node* name = table.get("Name");
        const toml::node* kind = table.get("Class");
        if (!name || !kind) {
            Fail(form_.ClassName(), "a component needs a Name and a Class");
        }
        where_ = form_.ClassName() + "." + ReadString(*name);
        // The search ignores case, so OkButton and okbutton clash. Names must be unique because
        // anchors and published fields find their component by name alone.
        if (form_.FindComponent(ReadString(*name))) {
            Fail(where_, "a second component of this name");
        }
        std::unique_ptr<TComponent> made = MakeComponent(ReadString(*kind));
        if (!made) {
            Fail(where_, "unknown component class \"" + ReadString(*kind) + "\"");
        }
        // The form owns the component from here on, so an error in a later property leaves nothing
        // to free in this method.
        TComponent* component = form_.Own(std::move(made));
        component->Name = ReadString(*name);
        auto* control = dynamic_cast<TControl*>(component);
        if (control) {
            form_.AddControl(control);
        }
        for (const auto& [key, value] : table) {
            if (key != "Name" && key != "Class") {
                ReadProperty(*component, key.str(), value);
            }
        }
        if (control) {
            // Its rectangle belongs to the window's client size as the
            // description gives it, whatever layout follows.
            control->SetDesignBounds(control->DesignRect(), form_.ClientSize());
        }
    }

    const PublishedHandler& NamedHandler(const std::string& name) const {
        const PublishedHandler* handler = published_.FindHandler(name);
        if (!handler) {
            throw EDescriptionError("handler \"" + name + "\" is not published by " + form_.ClassName());
        }
        return *handler;
    }

    void AnchorSide(TAnchorSide& side, const toml::node& value) {
        const toml::table* table = value.as_table();
        if (!table) {
            throw EDescriptionError("an anchor side table was expected");
        }
        for (const auto& [key, item] : *table) {
            if (key == "Control") {
                pending_anchors_.push_back({&side, ReadString(item)});
            } else if (key == "Side") {
                side.Side = ReadAnchorSideReference(ReadString(item));
            } else {
                throw EDescriptionError("unknown anchor side property " + std::string(key.str()));
            }
        }
    }

    void ResolveAnchors() {
        for (const PendingAnchor& pending : pending_anchors_) {
            // "Owner" is tested before the components are searched, so it means the window even if
            // a component has that name. It must match exactly, while the window's own name may
            // differ in case.
            if (pending.control == "Owner" || SameText(pending.control, form_.Name)) {
                pending.side->Control = nullptr;  // tied to the window itself
                continue;
            }
            auto* sibling = dynamic_cast<TControl*>(form_.FindComponent(pending.control));
            if (!sibling) {
                Fail(form_.ClassName(), "anchor to \"" + pending.control + "\", which is no control of this window");
            }
            pending.side->Control = sibling;
        }
    }

    // A published field is a requirement: if no component has its name, or the one found is of
    // another class, the whole reading fails rather than leaving the field unfilled.
    void FillPublishedFields() {
        for (const auto& [name, fill] : published_.Fields()) {
            TComponent* component = form_.FindComponent(name);
            if (!component) {
                Fail(form_.ClassName(), "no component \"" + name + "\" for the field of that name");
            }
            if (!fill(component)) {
                Fail(form_.ClassName(), "component \"" + name + "\" is not of the field's class");
            }
        }
    }

    TForm& form_;
    const std::string& resource_;
    std::string where_;
    Published published_;
    std::vector<PendingAnchor> pending_anchors_;
};

void NodeValue::AnchorSide(TAnchorSide& side) const { reader_.AnchorSide(side, node_); }

const PublishedHandler& NodeValue::NamedHandler() const { return reader_.NamedHandler(ReadString(node_)); }

}  // namespace

void ReadDescription(TForm& form, std::string_view text, const std::string& resource) {
    Reader(form, resource).Read(text);
}

}  // namespace widgets
