/*
 * Keeps a control's rectangle, visibility and mouse events, and fills its fields from the window
 * description. Each change of bounds_ goes through SetBounds, which has the form redraw what is
 * affected; the callers differ in whether they also renew the reference that later layout passes
 * start from. The mouse methods pass their arguments on to the bound handler and do nothing when
 * none is bound.
 */
#include "widgets/control.h"

#include "widgets/form.h"
#include "widgets/property_list.h"

namespace widgets {

void TControl::SetBounds(Rect bounds) {
    if (bounds == bounds_) {
        return;
    }
    // Invalidate marks whatever bounds_ holds at the time, so it runs once for the rectangle being
    // left and once for the new one. Without the first call the old image would stay on screen.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void TControl::SetLeft(int value) {
    SetBounds({value, bounds_.y, bounds_.w, bounds_.h});
    // The reference is renewed even when the position did not change. SetLeft(120) in a client
    // area 800 wide records x = 120 against 800; a control without a form keeps its earlier
    // reference client size.
    SetReference(bounds_, form_ ? form_->ClientSize() : reference_client_);
}

void TControl::SetTop(int value) {
    SetBounds({bounds_.x, value, bounds_.w, bounds_.h});
    SetReference(bounds_, form_ ? form_->ClientSize() : reference_client_);
}

void TControl::SetDesignBounds(Rect bounds, Size client) {
    SetBounds(bounds);
    design_ = bounds;
    design_client_ = client;
    SetReference(bounds, client);
}

void TControl::PlaceAt(Rect bounds) { SetBounds(bounds); }

void TControl::SetVisible(bool value) {
    if (value == visible_) {
        return;
    }
    if (!value) {
        // Must come before visible_ turns false, since Invalidate ignores a hidden control and the
        // area beneath would not be redrawn.
        Invalidate();
        visible_ = false;
        if (form_) {
            form_->ControlHidden(this);
        }
        return;
    }
    // Set first, for the same reason: the Invalidate below needs it. That call comes last, so it
    // marks the bounds in force after the form has handled ControlShown.
    visible_ = true;
    if (form_) {
        form_->ControlShown(this);
    }
    Invalidate();
}

void TControl::Invalidate() {
    if (form_ && visible_) {
        form_->InvalidateRect(bounds_);
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Point client) {
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, client.x, client.y);
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, Point client) {
    if (OnMouseUp) {
        OnMouseUp(this, button, shift, client.x, client.y);
    }
}

void TControl::MouseMove(TShiftState shift, Point client) {
    if (OnMouseMove) {
        OnMouseMove(this, shift, client.x, client.y);
    }
}

void TControl::MouseEnter() {
    if (OnMouseEnter) {
        OnMouseEnter(this);
    }
}

void TControl::MouseLeave() {
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}

void TControl::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

bool TControl::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    // Each of the four place entries writes one member of design_ and leaves bounds_ alone, so
    // they may arrive in any order. Visible goes through its setter, which tells an attached form.
    static constexpr Property<TControl> properties[] = {
        {"Left", [](TControl& c, V v) { c.design_.x = v.Int(); }},
        {"Top", [](TControl& c, V v) { c.design_.y = v.Int(); }},
        {"Width", [](TControl& c, V v) { c.design_.w = v.Int(); }},
        {"Height", [](TControl& c, V v) { c.design_.h = v.Int(); }},
        {"Visible", [](TControl& c, V v) { c.SetVisible(v.Bool()); }},
        {"Cursor", [](TControl& c, V v) { c.Cursor = v.Named<TCursor>(); }},
        {"Align", [](TControl& c, V v) { c.Align = v.Named<TAlign>(); }},
        {"Anchors", [](TControl& c, V v) { c.Anchors = v.Anchors(); }},
        {"AnchorSideLeft", [](TControl& c, V v) { v.AnchorSide(c.AnchorSideLeft); }},
        {"AnchorSideTop", [](TControl& c, V v) { v.AnchorSide(c.AnchorSideTop); }},
        {"AnchorSideRight", [](TControl& c, V v) { v.AnchorSide(c.AnchorSideRight); }},
        {"AnchorSideBottom", [](TControl& c, V v) { v.AnchorSide(c.AnchorSideBottom); }},
        {"BorderSpacing", [](TControl& c, V v) { c.BorderSpacing = v.BorderSpacing(); }},
        {"TabOrder", [](TControl& c, V v) { c.TabOrder = v.Int(); }},
        {"TabStop", [](TControl& c, V v) { c.TabStop = v.Bool(); }},
        {"Hint", [](TControl& c, V v) { c.Hint = v.Text(); }},
        {"ShowHint", [](TControl& c, V v) { c.ShowHint = v.Bool(); }},
        {"ParentShowHint", [](TControl& c, V v) { c.ParentShowHint = v.Bool(); }},
        {"OnMouseDown", [](TControl& c, V v) { c.OnMouseDown = v.Handler<TMouseEvent>(); }},
        {"OnMouseUp", [](TControl& c, V v) { c.OnMouseUp = v.Handler<TMouseEvent>(); }},
        {"OnMouseMove", [](TControl& c, V v) { c.OnMouseMove = v.Handler<TMouseMoveEvent>(); }},
        {"OnMouseEnter", [](TControl& c, V v) { c.OnMouseEnter = v.Handler<TNotifyEvent>(); }},
        {"OnMouseLeave", [](TControl& c, V v) { c.OnMouseLeave = v.Handler<TNotifyEvent>(); }},
        {"OnClick", [](TControl& c, V v) { c.OnClick = v.Handler<TNotifyEvent>(); }},
    };
    // The base class is asked only when this list does not have the name.
    return ReadListed(properties, *this, name, value) || TComponent::ReadProperty(name, value);
}

}  // namespace widgets
