#include "widgets/control.h"

#include "widgets/form.h"
#include "widgets/property_value.h"

namespace widgets {

void TControl::SetBounds(Rect bounds) {
    if (bounds == bounds_) {
        return;
    }
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void TControl::SetLeft(int value) {
    SetBounds({value, bounds_.y, bounds_.w, bounds_.h});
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
        Invalidate();
        visible_ = false;
        if (form_) {
            form_->ControlHidden(this);
        }
        return;
    }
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
    int* side = name == "Left"     ? &design_.x
                : name == "Top"    ? &design_.y
                : name == "Width"  ? &design_.w
                : name == "Height" ? &design_.h
                                   : nullptr;
    if (side) {
        *side = value.Int();
    } else if (name == "Visible") {
        SetVisible(value.Bool());
    } else if (name == "Cursor") {
        Cursor = value.Cursor();
    } else if (name == "Align") {
        Align = value.Align();
    } else if (name == "Anchors") {
        Anchors = value.Anchors();
    } else if (name == "AnchorSideLeft") {
        value.AnchorSide(AnchorSideLeft);
    } else if (name == "AnchorSideTop") {
        value.AnchorSide(AnchorSideTop);
    } else if (name == "AnchorSideRight") {
        value.AnchorSide(AnchorSideRight);
    } else if (name == "AnchorSideBottom") {
        value.AnchorSide(AnchorSideBottom);
    } else if (name == "BorderSpacing") {
        BorderSpacing = value.BorderSpacing();
    } else if (name == "TabOrder") {
        TabOrder = value.Int();
    } else if (name == "TabStop") {
        TabStop = value.Bool();
    } else if (name == "Hint") {
        Hint = value.Text();
    } else if (name == "ShowHint") {
        ShowHint = value.Bool();
    } else if (name == "ParentShowHint") {
        ParentShowHint = value.Bool();
    } else if (name == "OnMouseDown") {
        OnMouseDown = value.Handler<TMouseEvent>();
    } else if (name == "OnMouseUp") {
        OnMouseUp = value.Handler<TMouseEvent>();
    } else if (name == "OnMouseEnter") {
        OnMouseEnter = value.Handler<TNotifyEvent>();
    } else if (name == "OnMouseLeave") {
        OnMouseLeave = value.Handler<TNotifyEvent>();
    } else if (name == "OnClick") {
        OnClick = value.Handler<TNotifyEvent>();
    } else {
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

}  // namespace widgets
