// Routes the mouse inside one window: the latest visible control under the
// pointer gets it, over its whole rectangle (but where controls that take
// presses overlap, a see-through pixel of the upper one passes the mouse to
// one beneath that shows there); the control that took a press
// keeps the mouse until that button is released; the window tracks one
// hovered control and sends Leave before Enter, but none while captured.
// A press made by a finger holds the control the same way, without asking
// the system for a capture: the touch sequence stays with the window anyway.
#pragma once

#include "widgets/types.h"

namespace widgets {

class TControl;
class TForm;

class MouseRouter {
public:
    explicit MouseRouter(TForm& form) : form_(form) {}

    void Move(Point pos);
    void Down(TMouseButton button, TShiftState shift, Point pos, bool touch = false);
    void Up(TMouseButton button, TShiftState shift, Point pos);
    void LeftWindow();
    // A control that is hidden or goes away no longer holds the mouse.
    void Forget(TControl* control);
    // Gives up the mouse capture without any event, as when another window
    // is shown modally and must get the mouse.
    void CancelCapture();

    TControl* HitTest(Point pos) const;

private:
    void UpdateHover(Point pos);
    void SetCapture(TControl* control, TMouseButton button, bool touch);
    void ReleaseCapture();

    TForm& form_;
    TControl* hovered_ = nullptr;
    TControl* captured_ = nullptr;
    TMouseButton capture_button_ = TMouseButton::mbLeft;
    bool system_capture_ = false;  // the platform holds the mouse for the window
};

}  // namespace widgets
