#include "widgets/mouse_router.h"

#include "widgets/application.h"
#include "widgets/form.h"

namespace widgets {

namespace {

platform::CursorShape ShapeOf(const TControl* control) {
    switch (control ? control->Cursor : TCursor::crDefault) {
        case TCursor::crHandPoint:
            return platform::CursorShape::Hand;
        case TCursor::crIBeam:
            return platform::CursorShape::IBeam;
        case TCursor::crDefault:
            break;
    }
    return platform::CursorShape::Arrow;
}

Point Local(const TControl* control, Point pos) { return {pos.x - control->Left(), pos.y - control->Top()}; }

}  // namespace

TControl* MouseRouter::HitTest(Point pos) const {
    const auto& controls = form_.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->Visible() && (*it)->BoundsRect().contains(pos)) {
            return *it;
        }
    }
    return nullptr;
}

void MouseRouter::UpdateHover(Point pos) {
    if (captured_) {
        return;
    }
    TControl* hit = HitTest(pos);
    if (hit == hovered_) {
        return;
    }
    TControl* left = hovered_;
    hovered_ = hit;
    Application->Platform().set_cursor(ShapeOf(hit));
    if (left) {
        left->MouseLeave();
    }
    if (hit && hovered_ == hit) {
        hit->MouseEnter();
    }
}

void MouseRouter::SetCapture(TControl* control, TMouseButton button) {
    captured_ = control;
    capture_button_ = button;
    Application->Platform().capture_mouse(form_.WindowId(), true);
}

void MouseRouter::ReleaseCapture() {
    captured_ = nullptr;
    Application->Platform().capture_mouse(form_.WindowId(), false);
}

void MouseRouter::Move(Point pos) { UpdateHover(pos); }

void MouseRouter::Down(TMouseButton button, TShiftState shift, Point pos) {
    TControl* target = captured_;
    if (!target) {
        UpdateHover(pos);
        target = hovered_;
        if (!target) {
            return;
        }
        // Whichever button took the control keeps the mouse for it until that
        // button comes up, so the release always reaches the pressed control.
        SetCapture(target, button);
    }
    target->MouseDown(button, shift, Local(target, pos));
}

void MouseRouter::Up(TMouseButton button, TShiftState shift, Point pos) {
    TControl* target = captured_ ? captured_ : HitTest(pos);
    const bool ends_capture = captured_ != nullptr && button == capture_button_;
    if (target) {
        target->MouseUp(button, shift, Local(target, pos));
    }
    if (ends_capture && captured_ == target) {
        ReleaseCapture();
        if (button == TMouseButton::mbLeft && HitTest(pos) == target) {
            target->Click();
        }
    }
    UpdateHover(pos);
}

void MouseRouter::LeftWindow() {
    if (captured_ || !hovered_) {
        return;
    }
    TControl* left = hovered_;
    hovered_ = nullptr;
    left->MouseLeave();
}

void MouseRouter::CancelCapture() {
    if (captured_) {
        ReleaseCapture();
    }
}

void MouseRouter::Forget(TControl* control) {
    if (captured_ == control) {
        ReleaseCapture();
    }
    if (hovered_ == control) {
        hovered_ = nullptr;
    }
}

}  // namespace widgets
