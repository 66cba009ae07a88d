/*
 * Routes mouse and finger input to a form's controls. A press finds its control by hit test and
 * records a hold, which sends that pointer's later moves and its release to the same control
 * wherever it has gone. A hold marked `alone` shuts out other pointers and freezes the hover until
 * it ends. Control handlers can call back in and change `holds_` or `hovered_`, so the code looks
 * both up again after calling one.
 */
#include "widgets/mouse_router.h"

#include <algorithm>

#include "widgets/application.h"
#include "widgets/form.h"
#include "widgets/press_target.h"

namespace widgets {

namespace {

// A hand laid on the screen brings its fingers down within about a quarter
// of a second of each other.
constexpr uint64_t kHandLandingMs = 250;

// A null control counts as crDefault, and any cursor not listed also falls through to the arrow.
platform::CursorShape ShapeOf(const TControl* control) {
    switch (control ? control->Cursor : TCursor::crDefault) {
    case TCursor::crHandPoint: return platform::CursorShape::Hand;
    case TCursor::crIBeam: return platform::CursorShape::IBeam;
    case TCursor::crDefault: break;
    }
    return platform::CursorShape::Arrow;
}

Point Local(const TControl* control, Point pos) { return {pos.x - control->Left(), pos.y - control->Top()}; }

int ScreenDpi() { return Application->Platform().screen_dpi(); }

// A control that follows its press to the release: a bug, carried from
// press to drop.
bool FollowsItsPress(const TControl* control) { return control->OnMouseDown || control->OnMouseUp; }

}  // namespace

TControl* MouseRouter::HitTest(Point pos) const { return PressTarget(form_.Controls(), pos, ScreenDpi); }

// The result points into `holds_`, so it is good only until a hold is added or erased; look it up
// again after calling a control's handler.
MouseRouter::Hold* MouseRouter::HoldOf(platform::Pointer pointer) {
    const auto it = std::ranges::find_if(holds_, [pointer](const Hold& hold) { return hold.pointer == pointer; });
    return it == holds_.end() ? nullptr : &*it;
}

const MouseRouter::Hold* MouseRouter::Exclusive() const {
    const auto it = std::ranges::find_if(holds_, [](const Hold& hold) { return hold.alone; });
    return it == holds_.end() ? nullptr : &*it;
}

// The pointer that owns the exclusive hold is not kept out by it, so its own moves and release
// still get through.
bool MouseRouter::KeptOut(platform::Pointer pointer) const {
    const Hold* exclusive = Exclusive();
    return exclusive && exclusive->pointer != pointer;
}

// A finger whose hold is shared gives nullopt, and so does a mouse hold.
std::optional<Point> MouseRouter::HoldingFingerAt() const {
    const Hold* exclusive = Exclusive();
    if (exclusive && exclusive->pointer.is_finger()) {
        return exclusive->at;
    }
    return std::nullopt;
}

void MouseRouter::UpdateHover(Point pos) {
    if (Exclusive()) {
        return;
    }
    TControl* hit = HitTest(pos);
    if (hit == hovered_) {
        return;
    }
    TControl* left = hovered_;
    // Set before any handler runs, so a handler that leads back here compares against the new
    // control.
    hovered_ = hit;
    Application->Platform().set_cursor(ShapeOf(hit));
    if (left) {
        left->MouseLeave();
    }
    // MouseLeave may have changed `hovered_`, for instance through Forget; entering `hit`
    // regardless could reach a control that is no longer hovered.
    if (hit && hovered_ == hit) {
        hit->MouseEnter();
    }
}

void MouseRouter::TakeHold(const Hold& hold) {
    holds_.push_back(hold);
    if (hold.system_capture) {
        Application->Platform().capture_mouse(form_.InputWindowId(), true);
    }
}

void MouseRouter::ReleaseHold(platform::Pointer pointer) {
    const Hold* hold = HoldOf(pointer);
    if (!hold) {
        return;
    }
    // Copied first, because erasing the hold leaves `hold` dangling.
    const bool system_capture = hold->system_capture;
    std::erase_if(holds_, [pointer](const Hold& h) { return h.pointer == pointer; });
    if (system_capture) {
        Application->Platform().capture_mouse(form_.InputWindowId(), false);
    }
}

void MouseRouter::Move(platform::Pointer pointer, TShiftState shift, Point pos) {
    if (Hold* hold = HoldOf(pointer)) {
        hold->at = pos;
    }
    if (!pointer.is_finger()) {
        UpdateHover(pos);
    }
    // The move reaches the control that holds the pointer, else the one the
    // mouse is over (a pointer kept out moves nothing).
    const Hold* hold = HoldOf(pointer);
    TControl* target = hold ? hold->control : pointer.is_finger() || KeptOut(pointer) ? nullptr : hovered_;
    if (target) {
        target->MouseMove(shift, Local(target, pos));
    }
}

void MouseRouter::Down(platform::Pointer pointer, TMouseButton button, TShiftState shift, Point pos, uint64_t time_ms) {
    if (pointer.is_finger()) {
        FingerDown(pointer, shift, pos, time_ms);
    } else if (!KeptOut(pointer)) {
        MouseDown(button, shift, pos);
    }
}

void MouseRouter::Up(platform::Pointer pointer, TMouseButton button, TShiftState shift, Point pos) {
    if (KeptOut(pointer)) {
        return;
    }
    if (!pointer.is_finger()) {
        MouseUp(button, shift, pos);
    } else if (Hold* hold = HoldOf(pointer)) {
        FingerUp(*hold, shift, pos);
    }
}

void MouseRouter::MouseDown(TMouseButton button, TShiftState shift, Point pos) {
    const platform::Pointer mouse = platform::Pointer::Mouse();
    if (!HoldOf(mouse)) {
        UpdateHover(pos);
        if (!hovered_) {
            return;
        }
        // Whichever button took the control keeps the mouse for it until that
        // button comes up, so the release always reaches the pressed control.
        TakeHold({mouse, hovered_, button, pos, true, true, false});
    }
    // A second button pressed during a hold goes to the held control too, but the hold keeps its
    // first button: with left then right down, releasing right does not end it.
    TControl* target = HoldOf(mouse)->control;
    target->MouseDown(button, shift, Local(target, pos));
}

void MouseRouter::MouseUp(TMouseButton button, TShiftState shift, Point pos) {
    const platform::Pointer mouse = platform::Pointer::Mouse();
    const Hold* hold = HoldOf(mouse);
    TControl* target = hold ? hold->control : HitTest(pos);
    // Decided before the handler runs, while `hold` still points at a live entry.
    const bool ends_hold = hold && button == hold->button;
    if (target) {
        target->MouseUp(button, shift, Local(target, pos));
    }
    // The handler may have dropped the hold. Then there is no click, and `target` is not touched
    // again.
    hold = HoldOf(mouse);
    if (ends_hold && hold && hold->control == target) {
        ReleaseHold(mouse);
        if (button == TMouseButton::mbLeft && HitTest(pos) == target) {
            target->Click();
        }
    }
    // The hover stood still during the hold; this catches up with where the mouse is now. If
    // another button's release left the hold in place, it does nothing.
    UpdateHover(pos);
}

void MouseRouter::FingerDown(platform::Pointer finger, TShiftState shift, Point pos, uint64_t time_ms) {
    // Measured from the latest landing, not the first: landings at 1000, 1200 and 1400 ms are each
    // 200 ms apart, so the second and third both count as part of a hand. The first landing of all
    // has nothing to compare with and may tap.
    const bool with_a_hand = last_landing_ms_ && time_ms - *last_landing_ms_ < kHandLandingMs;
    last_landing_ms_ = time_ms;
    // A further finger ends the chance of a click for those already down, even if it takes no hold
    // itself.
    for (Hold& hold : holds_) {
        hold.tap = false;
    }
    if (Exclusive()) {
        return;
    }
    TControl* target = HitTest(pos);
    if (!target || !target->AnswersPresses()) {
        return;
    }
    TakeHold({finger, target, TMouseButton::mbLeft, pos, FollowsItsPress(target), false, !with_a_hand});
    target->MouseEnter();
    // The handler may have hidden the control, and the hold went with it.
    if (HoldOf(finger)) {
        target->MouseDown(TMouseButton::mbLeft, shift, Local(target, pos));
    }
}

void MouseRouter::FingerUp(Hold& hold, TShiftState shift, Point pos) {
    // Copied out because `hold` refers into `holds_` and may dangle once MouseUp has run.
    const platform::Pointer finger = hold.pointer;
    TControl* target = hold.control;
    const bool tap = hold.tap;
    hold.at = pos;
    target->MouseUp(TMouseButton::mbLeft, shift, Local(target, pos));
    const Hold* still = HoldOf(finger);
    if (still && still->control == target) {
        ReleaseHold(finger);
        if (tap && HitTest(pos) == target) {
            target->Click();
        }
    }
}

void MouseRouter::LeftWindow() {
    if (Exclusive() || !hovered_) {
        return;
    }
    TControl* left = hovered_;
    hovered_ = nullptr;
    left->MouseLeave();
}

void MouseRouter::CancelCapture() {
    // Each pass erases at least the last hold, so the loop ends. The controls get neither a
    // release nor a click.
    while (!holds_.empty()) {
        ReleaseHold(holds_.back().pointer);
    }
}

void MouseRouter::Forget(TControl* control) {
    // Walks backwards because ReleaseHold erases from `holds_`, which shifts only the entries
    // after the erased one.
    for (size_t i = holds_.size(); i-- > 0;) {
        if (holds_[i].control == control) {
            ReleaseHold(holds_[i].pointer);
        }
    }
    if (hovered_ == control) {
        // Cleared without MouseLeave, so the forgotten control is not called.
        hovered_ = nullptr;
    }
}

}  // namespace widgets
