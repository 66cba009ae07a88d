// A window: built from its window description, it owns its controls, lays
// them out, routes the mouse and keyboard to them, composes them into its
// frame and hands the changed parts to the platform.
//
// A window shown modally over the main window appears where the platform
// wants it: as a window of its own, or inside the main window as a layer
// over its scene (see Platform::modal_windows_inside_owner). A layer keeps
// its own controls, focus and mouse routing; it composes into pixels of its
// own, which its host copies over the scene, and its host hands it every
// key and mouse event while it is up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widgets/component.h"
#include "widgets/control.h"
#include "widgets/dirty_region.h"
#include "widgets/mouse_router.h"
#include "widgets/published.h"

namespace widgets {

class TApplication;

class TForm : public TComponent {
public:
    TForm();
    ~TForm() override;

    // The name of the window class; its description is found under this
    // name in capitals ("TForm1" reads "TFORM1").
    virtual std::string ClassName() const = 0;
    // The fields and handlers the description may name.
    virtual void DeclarePublished(Published&) {}
    // The window's own settings from its description. Unlike its
    // components a window takes no Tag (nothing reads one), so a name that
    // is none of its settings goes to no base class.
    bool ReadProperty(std::string_view name, const PropertyValue& value) override;

    // --- settings from the description ---------------------------------------
    std::string Caption;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TWindowState WindowState = TWindowState::wsNormal;
    TPosition Position = TPosition::poDesigned;
    uint32_t Color = 0xFFFFFF;  // 0xRRGGBB
    bool Scaled = true;
    int DesignTimePPI = 96;

    // --- place --------------------------------------------------------------------
    int Left() const { return bounds_.x; }
    int Top() const { return bounds_.y; }
    int Width() const { return bounds_.w; }
    int Height() const { return bounds_.h; }
    Size ClientSize() const { return {bounds_.w, bounds_.h}; }
    // Sets the window's place; a new client size lays the controls out again
    // and, once the window exists, runs OnResize.
    void SetBounds(Rect bounds);
    // After the controls have been laid out for a new client size, and at
    // the first showing of a full-screen window.
    TNotifyEvent OnResize;

    // Controls in creation order: the drawing order, the latest on top.
    const std::vector<TControl*>& Controls() const { return controls_; }
    void AddControl(TControl* control);
    // The visible control on top at `pos` in client coordinates: the one a
    // press there reaches.
    TControl* ControlAtPos(Point pos) const { return mouse_.HitTest(pos); }
    // A point of the client area on the screen.
    Point ClientToScreen(Point pos) const;
    // Where the finger carrying a control of the window is on the screen
    // (see MouseRouter::HoldingFingerAt); none while no finger carries one.
    std::optional<Point> HoldingFingerOnScreen() const;

    // --- showing and closing -----------------------------------------------------
    bool Showing() const { return showing_; }
    void Show();
    void Hide();
    // The close operation: a window shown modally answers mrCancel; the main
    // window ends the application; any other window is hidden.
    void Close();
    // Shows the window modally over the main window and returns the result.
    TModalResult ShowModal();
    // A window shown modally over the main window keeps its place to it
    // (centred on it, say) when the main window gets a new size or place.
    void FollowMainForm();
    TModalResult ModalResult = mrNone;
    bool Modal() const { return modal_; }

    // --- focus ------------------------------------------------------------------
    TControl* ActiveControl() const { return active_control_; }
    void SetActiveControl(TControl* control);

    // --- painting ---------------------------------------------------------------
    void InvalidateRect(Rect area);
    // Composes what changed into the window's frame buffer and presents it.
    void Repaint();

    // --- from the application -----------------------------------------------------
    // The native window; 0 until the window is first shown by itself.
    platform::WindowId WindowId() const { return window_; }
    // The native window its input comes through: its own, or its host's
    // while it is shown inside another window.
    platform::WindowId InputWindowId() const;
    // The window it is drawn inside while shown modally as a layer; null
    // while it is a window of its own or hidden.
    TForm* Host() const { return host_; }
    void HandleEvent(const platform::Event& event);
    // An input event that reached the host while this form is its layer, in
    // the host's client coordinates.
    void HandleHostedEvent(const platform::Event& event);
    // Lays out one control again (a hidden control shown, for instance).
    void ControlShown(TControl* control);
    void ControlHidden(TControl* control);
    // The window takes no input for a while (another is shown modally): a
    // capture it holds ends without any event, and whatever the pointer
    // rested on is left, as when a window comes up under the pointer.
    void LoseMouse();
    void Realign();

private:
    // Runs the costly work ahead of painting (pictures decoded and scaled)
    // for the controls in the changed areas.
    void PreparePaint();
    void HandleKey(platform::Key key, bool shift, bool alt);
    void FocusNext(bool backwards);
    void PlaceOnScreen(Rect bounds);
    void CreateHandle();
    // Composes the changed areas into `frame`, the client area's pixels.
    void ComposeDirty(const platform::Canvas& frame);
    // Shown modally inside `host`, over its scene.
    void ShowInside(TForm* host);
    // A layer brings its changed pixels up to date and marks them changed
    // in its host.
    void ComposeLayer();
    // Copies the part of the layer inside `area` (host coordinates) over
    // the host's frame.
    void CopyLayer(const platform::Canvas& frame, Rect area);
    // Lays the controls out for the present client size and runs OnResize.
    void Resized();
    // Where the window goes when shown modally, by its Position.
    Rect ShowingPlace() const;
    // The same, in the client coordinates of the window it is drawn inside.
    Rect ShowingPlaceInHost() const;
    void ShowAboveMainForm();

    std::vector<TControl*> controls_;
    Rect bounds_;
    platform::WindowId window_ = 0;
    bool showing_ = false;
    bool modal_ = false;
    TForm* host_ = nullptr;          // the window this one is drawn inside
    TForm* layer_ = nullptr;         // the window drawn inside this one
    platform::Bitmap layer_pixels_;  // a layer's own composed pixels
    TControl* active_control_ = nullptr;
    DirtyRegion dirty_;
    MouseRouter mouse_;
};

}  // namespace widgets
