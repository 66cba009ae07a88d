/*
 * Draws a push button and turns mouse presses and keys into its state and clicks. A left press
 * sets pressed_ and takes the focus, the release clears it, and both repaint; neither clicks by
 * itself, while KeyDown and DialogKey call Click directly. Click passes the modal result to the
 * window and then lets the base class run the bound event. Caption and font live in a CaptionText,
 * so Paint reuses its rendered bitmap until one of them changes.
 */
#include "widgets/button.h"

#include "widgets/form.h"
#include "widgets/graphics/compositor_ops.h"
#include "widgets/property_list.h"

namespace widgets {

namespace {

// The face of a standard flat desktop button.
constexpr uint32_t kFace = 0xFFE1E1E1;
constexpr uint32_t kFacePressed = 0xFFCCE4F7;
constexpr uint32_t kBorder = 0xFFADADAD;
constexpr uint32_t kBorderFocused = 0xFF0078D7;

// The strips overlap at the corners, which does no harm with one opaque colour. Each is cut to the
// clip on its own. With r at y 10, height 25 and thickness 2, the bottom strip starts at 33.
void FrameRect(const platform::Canvas& frame, Rect r, int thickness, uint32_t colour, Rect clip) {
    fill_rect(frame, Intersect({r.x, r.y, r.w, thickness}, clip), colour);
    fill_rect(frame, Intersect({r.x, r.bottom() - thickness, r.w, thickness}, clip), colour);
    fill_rect(frame, Intersect({r.x, r.y, thickness, r.h}, clip), colour);
    fill_rect(frame, Intersect({r.right() - thickness, r.y, thickness, r.h}, clip), colour);
}

}  // namespace

void TButton::SetCaption(std::string caption) {
    text_.SetCaption(std::move(caption));
    Invalidate();
}

void TButton::SetFont(TFont font) {
    text_.SetFont(font);
    Invalidate();
}

bool TButton::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    static constexpr Property<TButton> properties[] = {
        {"Caption", [](TButton& b, V v) { b.SetCaption(v.Text()); }},
        {"Font", [](TButton& b, V v) { b.SetFont(v.Font()); }},
        {"ModalResult", [](TButton& b, V v) { b.ModalResult = v.Int(); }},
        {"Default", [](TButton& b, V v) { b.Default = v.Bool(); }},
        {"Cancel", [](TButton& b, V v) { b.Cancel = v.Bool(); }},
    };
    return ReadListed(properties, *this, name, value) || TControl::ReadProperty(name, value);
}

bool TButton::Focused() const { return Form() && Form()->ActiveControl() == this; }

bool TButton::KeyDown(platform::Key key) {
    if (key == platform::Key::Enter || key == platform::Key::Space) {
        Click();
        return true;
    }
    return false;
}

bool TButton::DialogKey(platform::Key key) {
    if ((key == platform::Key::Enter && Default) || (key == platform::Key::Escape && Cancel)) {
        Click();
        return true;
    }
    return false;
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, Point client) {
    if (button == TMouseButton::mbLeft) {
        pressed_ = true;
        if (Form()) {
            Form()->SetActiveControl(this);
        }
        Invalidate();
    }
    TControl::MouseDown(button, shift, client);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, Point client) {
    // A release without a press on this button needs no repaint, but it still reaches the base
    // class and so OnMouseUp.
    if (button == TMouseButton::mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TControl::MouseUp(button, shift, client);
}

void TButton::Click() {
    // Set before the base class runs OnClick, so that a handler can still replace or clear the
    // window's result.
    if (ModalResult != mrNone && Form()) {
        Form()->ModalResult = ModalResult;
    }
    TControl::Click();
}

void TButton::Paint(const platform::Canvas& frame, Rect clip) {
    const Rect box = BoundsRect();
    // Cutting the clip to the box first keeps a caption wider than the button from drawing outside
    // it.
    clip = Intersect(clip, box);
    fill_rect(frame, clip, pressed_ ? kFacePressed : kFace);
    if (Focused()) {
        FrameRect(frame, box, 2, kBorderFocused, clip);
    } else {
        FrameRect(frame, box, 1, kBorder, clip);
    }
    const platform::Bitmap& text = text_.Rendered();
    const Point at = AlignText({text.width, text.height}, box, TAlignment::taCenter, TTextLayout::tlCenter);
    draw_over(frame, text, at, clip);
}

}  // namespace widgets
