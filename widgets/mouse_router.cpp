#include "widgets/mouse_router.h"

#include <algorithm>

#include "widgets/application.h"
#include "widgets/form.h"

namespace widgets {

namespace {

platform::CursorShape ShapeOf(const TControl* control) {
    switch (control ? control->Cursor : TCursor::crDefault) {
    case TCursor::crHandPoint: return platform::CursorShape::Hand;
    case TCursor::crIBeam: return platform::CursorShape::IBeam;
    case TCursor::crDefault: break;
    }
    return platform::CursorShape::Arrow;
}

Point Local(const TControl* control, Point pos) { return {pos.x - control->Left(), pos.y - control->Top()}; }

}  // namespace

TControl* MouseRouter::HitTest(Point pos) const {
    const auto& controls = form_.Controls();
    const auto under = [&](TControl* control) { return control->Visible() && control->BoundsRect().contains(pos); };
    const auto top = std::find_if(controls.rbegin(), controls.rend(), under);
    if (top == controls.rend()) {
        return nullptr;
    }
    // Where controls that take presses overlap (bugs packed close on a short
    // screen), the one whose picture the child sees under the finger takes
    // the press, not the one whose see-through corner lies over it.
    const auto takes_presses = [](const TControl* control) { return static_cast<bool>(control->OnMouseDown); };
    if (takes_presses(*top) && !(*top)->ShowsAt(pos)) {
        for (auto it = std::next(top); it != controls.rend(); ++it) {
            if (under(*it) && takes_presses(*it) && (*it)->ShowsAt(pos)) {
                return *it;
            }
        }
    }
    return *top;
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

void MouseRouter::SetCapture(TControl* control, TMouseButton button, bool touch) {
    captured_ = control;
    capture_button_ = button;
    // An X pointer grab taken for a finger's press swallows the rest of its
    // touch sequence, the lift included, and the bug would never be dropped.
    system_capture_ = !touch;
    if (system_capture_) {
        Application->Platform().capture_mouse(form_.InputWindowId(), true);
    }
}

void MouseRouter::ReleaseCapture() {
    captured_ = nullptr;
    if (system_capture_) {
        system_capture_ = false;
        Application->Platform().capture_mouse(form_.InputWindowId(), false);
    }
}

void MouseRouter::Move(Point pos) { UpdateHover(pos); }

void MouseRouter::Down(TMouseButton button, TShiftState shift, Point pos, bool touch) {
    TControl* target = captured_;
    if (!target) {
        UpdateHover(pos);
        target = hovered_;
        if (!target) {
            return;
        }
        // Whichever button took the control keeps the mouse for it until that
        // button comes up, so the release always reaches the pressed control.
        SetCapture(target, button, touch);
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
