// What a window class publishes to its window description: the fields that
// receive its components and the handlers its events can be bound to, both
// by name. The description is bound against this list and fails loudly on a
// name it cannot find.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "widgets/component.h"

namespace widgets {

using PublishedHandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;

class Published {
public:
    // A field that receives the component of the same name; the component
    // must be of class C (or derived from it).
    template <class C>
    void Field(const std::string& name, C*& field) {
        fields_[name] = [&field](TComponent* component) {
            field = dynamic_cast<C*>(component);
            return field != nullptr;
        };
    }

    // A method of the window class, bound by name to events of its signature.
    template <class Form>
    void Handler(const std::string& name, Form* form, void (Form::*method)(TObject*)) {
        handlers_[name] = TNotifyEvent([form, method](TObject* sender) { (form->*method)(sender); });
    }
    template <class Form>
    void Handler(const std::string& name, Form* form,
                 void (Form::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
        handlers_[name] = TMouseEvent([form, method](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            (form->*method)(s, b, sh, x, y);
        });
    }
    template <class Form>
    void Handler(const std::string& name, Form* form, void (Form::*method)(TObject*, TShiftState, int, int)) {
        handlers_[name] =
            TMouseMoveEvent([form, method](TObject* s, TShiftState sh, int x, int y) { (form->*method)(s, sh, x, y); });
    }

    using FieldSetter = std::function<bool(TComponent*)>;
    const std::map<std::string, FieldSetter>& Fields() const { return fields_; }
    const PublishedHandler* FindHandler(const std::string& name) const {
        const auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, FieldSetter> fields_;
    std::map<std::string, PublishedHandler> handlers_;
};

}  // namespace widgets
