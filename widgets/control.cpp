#include "widgets/control.h"

#include "widgets/form.h"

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

}  // namespace widgets
