// Controls: the visible parts of a window, each a rectangle in the window's
// client area with its place rules, its mouse events and its way to draw.
#pragma once

#include <functional>

#include "widgets/component.h"

namespace widgets {

class TForm;

class TControl : public TComponent {
public:
    // --- place and size, in client pixels of the window ---------------------
    int Left() const { return bounds_.x; }
    int Top() const { return bounds_.y; }
    int Width() const { return bounds_.w; }
    int Height() const { return bounds_.h; }
    Rect BoundsRect() const { return bounds_; }

    // Moving a control from code makes its new rectangle, with the window's
    // client size at that moment, the reference for later layout passes.
    void SetLeft(int value);
    void SetTop(int value);

    // Design-time placement while the window description is read; also the
    // reference rectangle.
    void SetDesignBounds(Rect bounds, Size client);
    // Placement by a layout pass: the reference stays as it is.
    void PlaceAt(Rect bounds);

    // The rectangle and client size the description gave: what the layout
    // places the control by until code moves it.
    Rect DesignRect() const { return design_; }
    Size DesignClientSize() const { return design_client_; }

    Rect ReferenceRect() const { return reference_; }
    Size ReferenceClientSize() const { return reference_client_; }
    void SetReference(Rect rect, Size client) {
        reference_ = rect;
        reference_client_ = client;
    }

    bool Visible() const { return visible_; }
    void SetVisible(bool value);

    TCursor Cursor = TCursor::crDefault;
    TAlign Align = TAlign::alNone;
    TAnchors Anchors = akLeft | akTop;
    TAnchorSide AnchorSideLeft, AnchorSideTop, AnchorSideRight, AnchorSideBottom;
    TBorderSpacing BorderSpacing;
    // Set from code for a screen too small for the design; the next layout
    // pass of the control applies it.
    TLayoutScale LayoutScale;
    std::string Hint;  // kept from the description; this layer shows no hints
    bool ShowHint = false;
    bool ParentShowHint = true;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnClick;

    TForm* Form() const { return form_; }
    void AttachTo(TForm* form) { form_ = form; }

    // --- window description ---------------------------------------------------
    // Left, Top, Width and Height go into DesignRect; the reader places the
    // control there (SetDesignBounds) once all its properties are read.
    bool ReadProperty(std::string_view name, const PropertyValue& value) override;

    // --- drawing ---------------------------------------------------------------
    // Draws the part of the control inside `clip` into the window's frame.
    virtual void Paint(const platform::Canvas& frame, Rect clip) = 0;
    // True when painting the control fills all of `area` with opaque
    // pixels, so that nothing beneath it needs to be drawn there.
    virtual bool Covers(Rect) { return false; }
    // The costly work of painting, to be done ahead (a picture decoded and
    // scaled to its box); empty when there is none. The form runs the work of
    // several controls at the same time, before it touches the window's
    // frame buffer, so the work must touch nothing but its own control.
    virtual std::function<void()> PaintPreparation() { return {}; }
    // The control's size from its content, for controls that size themselves.
    virtual void AdjustSize() {}

    // --- keyboard -------------------------------------------------------------
    virtual bool CanFocus() const { return false; }
    int TabOrder = 0;
    bool TabStop = false;
    // A key while the control has the focus; true when the control used it.
    virtual bool KeyDown(platform::Key) { return false; }
    // A key the focused control left, offered to every visible control of
    // the window in drawing order until one answers it: a default button
    // answers Enter, a cancel button Escape. True when the control did.
    virtual bool DialogKey(platform::Key) { return false; }
    virtual void FocusChanged() {}

    // --- mouse ----------------------------------------------------------------
    // True when a press means something to the control: a press, a release
    // or a click of it is bound to a handler.
    virtual bool AnswersPresses() const { return OnMouseDown || OnMouseUp || OnClick; }
    // False where the control lets what lies beneath show through at `pos`
    // (client coordinates of the window): a picture's see-through pixels.
    virtual bool ShowsAt(Point) const { return true; }
    // Called by the window's mouse routing; they run the bound events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, Point client);
    virtual void MouseUp(TMouseButton button, TShiftState shift, Point client);
    virtual void MouseMove(TShiftState shift, Point client);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();

protected:
    void Invalidate();

private:
    void SetBounds(Rect bounds);

    Rect bounds_;
    Rect design_;
    Size design_client_;
    Rect reference_;
    Size reference_client_;
    bool visible_ = true;
    TForm* form_ = nullptr;
};

}  // namespace widgets
