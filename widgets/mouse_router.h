// Routes the pointers inside one window: the mouse and every finger on a
// touch screen.
//
// A press reaches the control PressTarget finds under it, and the pointer
// that pressed holds that control: the control gets the pointer's release
// wherever it happens. A control that follows its press to the release (a
// bug, carried from press to drop) and whatever the mouse holds are held for
// that pointer alone: meanwhile no other pointer changes anything in the
// window (no press, release, enter or leave), so one carry goes on at a time.
// The mouse holds until the button that pressed comes up; it hovers over one
// control at a time, Leave sent before Enter, but none while it is kept out.
//
// A finger has no hover: it enters the control it lands on and presses it
// at once, and its lift leaves nothing (what its arrival began, a bug's
// sound, plays on). It holds only a control that answers presses; a finger
// landing anywhere else (the meadow) holds nothing, and its moves and lift
// mean nothing, so a hand resting on the screen stands in no one's way. Its
// lift clicks the control it holds only when it was a tap of its own: a
// finger that landed with others, or while another landed, rests with a
// hand and clicks nothing. A finger asks the system for no capture: its
// events stay with the window it landed in anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "widgets/types.h"

namespace widgets {

class TControl;
class TForm;

class MouseRouter {
public:
    explicit MouseRouter(TForm& form) : form_(form) {}

    void Move(platform::Pointer pointer, TShiftState shift, Point pos);
    // `time_ms`: when the system took the press.
    void Down(platform::Pointer pointer, TMouseButton button, TShiftState shift, Point pos, uint64_t time_ms);
    void Up(platform::Pointer pointer, TMouseButton button, TShiftState shift, Point pos);
    void LeftWindow();
    // A control that is hidden or goes away no longer holds the mouse.
    void Forget(TControl* control);
    // Gives up the hold without any event, as when another window is shown
    // modally and must get the pointers.
    void CancelCapture();

    TControl* HitTest(Point pos) const;
    // Where the finger is whose hold keeps the other pointers out (a bug's
    // carry), in client coordinates; none while no finger holds so.
    std::optional<Point> HoldingFingerAt() const;

private:
    struct Hold {
        platform::Pointer pointer;
        TControl* control = nullptr;
        TMouseButton button = TMouseButton::mbLeft;
        Point at;                     // the pointer's last place
        bool alone = false;           // no other pointer acts while it lasts
        bool system_capture = false;  // the platform holds the mouse for the window
        bool tap = true;              // a finger on its own, no hand resting with it
    };

    Hold* HoldOf(platform::Pointer pointer);
    // The hold that keeps the other pointers out, if there is one.
    const Hold* Exclusive() const;
    bool KeptOut(platform::Pointer pointer) const;
    void UpdateHover(Point pos);
    void MouseDown(TMouseButton button, TShiftState shift, Point pos);
    void MouseUp(TMouseButton button, TShiftState shift, Point pos);
    void FingerDown(platform::Pointer finger, TShiftState shift, Point pos, uint64_t time_ms);
    void FingerUp(Hold& hold, TShiftState shift, Point pos);
    void TakeHold(const Hold& hold);
    void ReleaseHold(platform::Pointer pointer);

    TForm& form_;
    TControl* hovered_ = nullptr;  // by the mouse
    std::vector<Hold> holds_;
    std::optional<uint64_t> last_landing_ms_;  // when a finger last landed
};

}  // namespace widgets
