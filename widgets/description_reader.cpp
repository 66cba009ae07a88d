#include "widgets/description_reader.h"

#include <memory>

#include "widgets/application.h"
#include "widgets/button.h"
#include "widgets/description_values.h"
#include "widgets/exceptions.h"
#include "widgets/form.h"
#include "widgets/image.h"
#include "widgets/label.h"
#include "widgets/playsound.h"
#include "widgets/timer.h"

namespace widgets {

namespace {

struct PendingAnchor {
    TAnchorSide* side;
    std::string control;
};

class Reader {
public:
    Reader(TForm& form, const std::string& resource) : form_(form), resource_(resource) {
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
            if (key == "Component") {
                continue;
            }
            Try(key.str(), [&] { FormProperty(key.str(), value); });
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
        FillPublishedFields();
        for (const auto& component : form_.Components()) {
            component->Loaded();
        }
        for (TControl* control : form_.Controls()) {
            control->AdjustSize();
        }
        form_.Realign();
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw EDescriptionError(resource_ + ": " + where + ": " + what);
    }

    // Runs one property's reading, naming the property in any error.
    template <class F>
    void Try(std::string_view property, F&& read) {
        try {
            read();
        } catch (const EDescriptionError& error) {
            Fail(where_ + "." + std::string(property), error.what());
        }
    }

    void FormProperty(std::string_view key, const toml::node& value) {
        if (key == "Name") {
            form_.Name = ReadString(value);
        } else if (key == "Caption") {
            form_.Caption = ReadString(value);
        } else if (key == "BorderStyle") {
            form_.BorderStyle = ReadBorderStyle(value);
        } else if (key == "WindowState") {
            form_.WindowState = ReadWindowState(value);
        } else if (key == "Position") {
            form_.Position = ReadPosition(value);
        } else if (key == "Left") {
            form_.SetBounds({ReadInt(value), form_.Top(), form_.Width(), form_.Height()});
        } else if (key == "Top") {
            form_.SetBounds({form_.Left(), ReadInt(value), form_.Width(), form_.Height()});
        } else if (key == "ClientWidth") {
            form_.SetBounds({form_.Left(), form_.Top(), ReadInt(value), form_.Height()});
        } else if (key == "ClientHeight") {
            form_.SetBounds({form_.Left(), form_.Top(), form_.Width(), ReadInt(value)});
        } else if (key == "Color") {
            form_.Color = ReadColor(value);
        } else if (key == "Scaled") {
            form_.Scaled = ReadBool(value);
        } else if (key == "DesignTimePPI") {
            form_.DesignTimePPI = ReadInt(value);
        } else if (key == "KeyPreview") {
            if (ReadBool(value)) {
                throw EDescriptionError("key preview is not supported");
            }
        } else if (key == "OnResize") {
            form_.OnResize = Handler<TNotifyEvent>(value);
        } else if (key.starts_with("On")) {
            throw EDescriptionError("the window binds no such event of its own");
        } else {
            throw EDescriptionError("unknown property");
        }
    }

    std::unique_ptr<TComponent> Make(const std::string& kind) {
        if (kind == "TImage") {
            return std::make_unique<TImage>();
        }
        if (kind == "TLabel") {
            return std::make_unique<TLabel>();
        }
        if (kind == "TButton") {
            return std::make_unique<TButton>();
        }
        if (kind == "TTimer") {
            return std::make_unique<TTimer>();
        }
        if (kind == "Tplaysound") {
            return std::make_unique<Tplaysound>();
        }
        Fail(where_, "unknown component class \"" + kind + "\"");
    }

    void ReadComponent(const toml::table& table) {
        const toml::node* name = table.get("Name");
        const toml::node* kind = table.get("Class");
        if (!name || !kind) {
            Fail(form_.ClassName(), "a component needs a Name and a Class");
        }
        where_ = form_.ClassName() + "." + ReadString(*name);
        if (form_.FindComponent(ReadString(*name))) {
            Fail(where_, "a second component of this name");
        }
        TComponent* component = form_.Own(Make(ReadString(*kind)));
        component->Name = ReadString(*name);
        auto* control = dynamic_cast<TControl*>(component);
        if (control) {
            form_.AddControl(control);
        }
        Rect bounds;
        for (const auto& [key, value] : table) {
            const std::string_view k = key.str();
            if (k == "Name" || k == "Class") {
                continue;
            }
            Try(k, [&] {
                if (control && BoundsProperty(bounds, k, value)) {
                    return;
                }
                if (!ComponentProperty(*component, k, value)) {
                    throw EDescriptionError("unknown property");
                }
            });
        }
        if (control) {
            control->SetDesignBounds(bounds, form_.ClientSize());
        }
    }

    static bool BoundsProperty(Rect& bounds, std::string_view key, const toml::node& value) {
        int* field = key == "Left"     ? &bounds.x
                     : key == "Top"    ? &bounds.y
                     : key == "Width"  ? &bounds.w
                     : key == "Height" ? &bounds.h
                                       : nullptr;
        if (field) {
            *field = ReadInt(value);
        }
        return field != nullptr;
    }

    bool ComponentProperty(TComponent& component, std::string_view key, const toml::node& value) {
        if (key == "Tag") {
            component.Tag = ReadInt(value);
            return true;
        }
        if (auto* image = dynamic_cast<TImage*>(&component)) {
            return ImageProperty(*image, key, value) || ControlProperty(*image, key, value);
        }
        if (auto* label = dynamic_cast<TLabel*>(&component)) {
            return LabelProperty(*label, key, value) || ControlProperty(*label, key, value);
        }
        if (auto* button = dynamic_cast<TButton*>(&component)) {
            return ButtonProperty(*button, key, value) || ControlProperty(*button, key, value);
        }
        if (auto* timer = dynamic_cast<TTimer*>(&component)) {
            return TimerProperty(*timer, key, value);
        }
        if (auto* player = dynamic_cast<Tplaysound*>(&component)) {
            return PlayerProperty(*player, key, value);
        }
        return false;
    }

    template <class Event>
    Event Handler(const toml::node& value) {
        const std::string name = ReadString(value);
        const PublishedHandler* handler = published_.FindHandler(name);
        if (!handler) {
            throw EDescriptionError("handler \"" + name + "\" is not published by " + form_.ClassName());
        }
        const Event* typed = std::get_if<Event>(handler);
        if (!typed) {
            throw EDescriptionError("handler \"" + name + "\" does not fit this event");
        }
        return *typed;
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

    bool ControlProperty(TControl& control, std::string_view key, const toml::node& value) {
        if (key == "Visible") {
            control.SetVisible(ReadBool(value));
        } else if (key == "Cursor") {
            control.Cursor = ReadCursor(value);
        } else if (key == "Align") {
            control.Align = ReadAlign(value);
        } else if (key == "Anchors") {
            control.Anchors = ReadAnchors(value);
        } else if (key == "AnchorSideLeft") {
            AnchorSide(control.AnchorSideLeft, value);
        } else if (key == "AnchorSideTop") {
            AnchorSide(control.AnchorSideTop, value);
        } else if (key == "AnchorSideRight") {
            AnchorSide(control.AnchorSideRight, value);
        } else if (key == "AnchorSideBottom") {
            AnchorSide(control.AnchorSideBottom, value);
        } else if (key == "BorderSpacing") {
            control.BorderSpacing = ReadBorderSpacing(value);
        } else if (key == "TabOrder") {
            control.TabOrder = ReadInt(value);
        } else if (key == "TabStop") {
            control.TabStop = ReadBool(value);
        } else if (key == "Hint") {
            control.Hint = ReadString(value);
        } else if (key == "ShowHint") {
            control.ShowHint = ReadBool(value);
        } else if (key == "ParentShowHint") {
            control.ParentShowHint = ReadBool(value);
        } else if (key == "OnMouseDown") {
            control.OnMouseDown = Handler<TMouseEvent>(value);
        } else if (key == "OnMouseUp") {
            control.OnMouseUp = Handler<TMouseEvent>(value);
        } else if (key == "OnMouseEnter") {
            control.OnMouseEnter = Handler<TNotifyEvent>(value);
        } else if (key == "OnMouseLeave") {
            control.OnMouseLeave = Handler<TNotifyEvent>(value);
        } else if (key == "OnClick") {
            control.OnClick = Handler<TNotifyEvent>(value);
        } else {
            return false;
        }
        return true;
    }

    bool ImageProperty(TImage& image, std::string_view key, const toml::node& value) {
        bool* flag = key == "Stretch"                  ? &image.Fit.Stretch
                     : key == "Proportional"           ? &image.Fit.Proportional
                     : key == "Center"                 ? &image.Fit.Center
                     : key == "StretchInEnabled"       ? &image.Fit.StretchInEnabled
                     : key == "StretchOutEnabled"      ? &image.Fit.StretchOutEnabled
                     : key == "KeepOriginXWhenClipped" ? &image.Fit.KeepOriginXWhenClipped
                     : key == "KeepOriginYWhenClipped" ? &image.Fit.KeepOriginYWhenClipped
                     : key == "Transparent"            ? &image.Transparent
                     : key == "AutoSize"               ? &image.AutoSize
                                                       : nullptr;
        if (flag) {
            *flag = ReadBool(value);
            return true;
        }
        if (key == "Picture") {
            const std::string resource = ReadString(value);
            const std::span<const uint8_t> bytes = FindPicture(resource);
            try {
                image.SetPicture(bytes);
            } catch (const std::runtime_error& error) {
                throw EDescriptionError("picture resource \"" + resource + "\": " + error.what());
            }
            return true;
        }
        return false;
    }

    bool LabelProperty(TLabel& label, std::string_view key, const toml::node& value) {
        if (key == "Caption") {
            label.SetCaption(ReadString(value));
        } else if (key == "Font") {
            label.SetFont(ReadFont(value));
        } else if (key == "Alignment") {
            label.Alignment = ReadAlignment(value);
        } else if (key == "Layout") {
            label.Layout = ReadTextLayout(value);
        } else if (key == "AutoSize" || key == "WordWrap") {
            // The label draws one line in its fixed box; nothing else is offered.
            if (ReadBool(value)) {
                throw EDescriptionError("only a fixed one-line label is supported");
            }
        } else {
            return false;
        }
        return true;
    }

    bool ButtonProperty(TButton& button, std::string_view key, const toml::node& value) {
        if (key == "Caption") {
            button.SetCaption(ReadString(value));
        } else if (key == "Font") {
            button.SetFont(ReadFont(value));
        } else if (key == "ModalResult") {
            button.ModalResult = ReadInt(value);
        } else if (key == "Default") {
            button.Default = ReadBool(value);
        } else if (key == "Cancel") {
            button.Cancel = ReadBool(value);
        } else {
            return false;
        }
        return true;
    }

    bool TimerProperty(TTimer& timer, std::string_view key, const toml::node& value) {
        if (key == "Enabled") {
            timer.SetEnabled(ReadBool(value));
        } else if (key == "Interval") {
            const int interval = ReadInt(value);
            if (interval < 0) {
                throw EDescriptionError("an interval cannot be negative");
            }
            timer.SetInterval(static_cast<uint32_t>(interval));
        } else if (key == "OnTimer") {
            timer.OnTimer = Handler<TNotifyEvent>(value);
        } else {
            return false;
        }
        return true;
    }

    static bool PlayerProperty(Tplaysound& player, std::string_view key, const toml::node& value) {
        if (key == "PlayCommand") {
            player.PlayCommand = ReadString(value);
        } else if (key == "SoundFile") {
            player.SoundFile = ReadString(value);
        } else {
            return false;
        }
        return true;
    }

    static std::span<const uint8_t> FindPicture(const std::string& resource) {
        const auto bytes = Application->Platform().find_resource(resource);
        if (bytes.empty()) {
            throw EDescriptionError("picture resource \"" + resource + "\" not found");
        }
        return bytes;
    }

    void ResolveAnchors() {
        for (const PendingAnchor& pending : pending_anchors_) {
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

}  // namespace

void ReadDescription(TForm& form, std::string_view text, const std::string& resource) {
    Reader(form, resource).Read(text);
}

}  // namespace widgets
