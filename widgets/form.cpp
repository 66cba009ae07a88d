/*
 * Takes a window from its description to pixels on the screen. Properties land in fields and
 * bounds, the native window is made at the first showing, and events then move bounds, focus and
 * controls. Changes only mark areas in dirty_; Repaint later prepares, composes and presents those
 * areas and clears them. A form shown as a layer has host_ set and its host's layer_ pointing
 * back: ShowInside sets both links and Hide clears both. The layer composes first, marks its
 * changes in the host, and reaches the screen with the host's next Repaint.
 */
#include "widgets/form.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "widgets/application.h"
#include "widgets/graphics/compositor_ops.h"
#include "widgets/layout.h"
#include "widgets/property_list.h"

namespace widgets {

TForm::TForm() : mouse_(*this) {}

TForm::~TForm() {
    // A form that was never shown by itself, a layer for instance, has no native window to
    // destroy.
    if (window_ != 0) {
        Application->Platform().destroy_window(window_);
    }
}

void TForm::AddControl(TControl* control) {
    control->AttachTo(this);
    controls_.push_back(control);
}

namespace {

// One side of the window's bounds, as the description gives it.
template <int32_t Rect::*Side>
void ReadBound(TForm& form, const PropertyValue& value) {
    // Each bound arrives alone, so the other three come from the present place: ClientWidth 640 on
    // a form at {10, 20, 300, 200} gives {10, 20, 640, 200}.
    Rect bounds{form.Left(), form.Top(), form.Width(), form.Height()};
    bounds.*Side = value.Int();
    form.SetBounds(bounds);
}

}  // namespace

bool TForm::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    // The lambdas capture nothing, which lets one constant table serve every form; the form itself
    // comes in as the first argument.
    static constexpr Property<TForm> properties[] = {
        {"Name", [](TForm& f, V v) { f.Name = v.Text(); }},
        {"Caption", [](TForm& f, V v) { f.Caption = v.Text(); }},
        {"BorderStyle", [](TForm& f, V v) { f.BorderStyle = v.Named<TBorderStyle>(); }},
        {"WindowState", [](TForm& f, V v) { f.WindowState = v.Named<TWindowState>(); }},
        {"Position", [](TForm& f, V v) { f.Position = v.Named<TPosition>(); }},
        {"Left", ReadBound<&Rect::x>},
        {"Top", ReadBound<&Rect::y>},
        {"ClientWidth", ReadBound<&Rect::w>},
        {"ClientHeight", ReadBound<&Rect::h>},
        {"Color", [](TForm& f, V v) { f.Color = v.Color(); }},
        {"Scaled", [](TForm& f, V v) { f.Scaled = v.Bool(); }},
        {"DesignTimePPI", [](TForm& f, V v) { f.DesignTimePPI = v.Int(); }},
        {"KeyPreview",
         [](TForm&, V v) {
             // False is accepted without effect; only a description that turns the setting on is
             // refused.
             if (v.Bool()) {
                 throw EDescriptionError("key preview is not supported");
             }
         }},
        {"OnResize", [](TForm& f, V v) { f.OnResize = v.Handler<TNotifyEvent>(); }},
    };
    if (ReadListed(properties, *this, name, value)) {
        return true;
    }
    // Reached only when the table has no such name, so OnResize never gets here. An event name
    // raises an error instead of being reported as unknown.
    if (name.starts_with("On")) {
        throw EDescriptionError("the window binds no such event of its own");
    }
    // A window's description names only the window's own properties: its
    // base's Tag is a control's, and stays unknown here.
    return false;
}

void TForm::CreateHandle() {
    // The window is made once and kept through hiding, so repeated calls are harmless. Caption,
    // border and state are read at this moment only; a later change to them is not passed on from
    // here.
    if (window_ == 0) {
        window_ = Application->Platform().create_window(
            {Caption, ClientSize(), BorderStyle == TBorderStyle::bsNone, WindowState == TWindowState::wsFullScreen});
    }
}

platform::WindowId TForm::InputWindowId() const { return host_ ? host_->WindowId() : window_; }

Point TForm::ClientToScreen(Point pos) const {
    // A layer's place is in its host's client area.
    const Point origin = host_ ? host_->ClientToScreen({bounds_.x, bounds_.y}) : Point{bounds_.x, bounds_.y};
    return {origin.x + pos.x, origin.y + pos.y};
}

std::optional<Point> TForm::HoldingFingerOnScreen() const {
    const std::optional<Point> at = mouse_.HoldingFingerAt();
    return at ? std::optional<Point>(ClientToScreen(*at)) : std::nullopt;
}

void TForm::SetBounds(Rect bounds) {
    // Compared before bounds_ is overwritten. A mere move neither lays the controls out again nor
    // runs OnResize.
    const bool resized = bounds.w != bounds_.w || bounds.h != bounds_.h;
    bounds_ = bounds;
    if (resized) {
        Resized();
    }
}

void TForm::Resized() {
    // The layout comes first, so the handler finds the controls already in their new places and
    // may adjust them.
    Realign();
    // Not while the description is read: the handler's fields are not
    // filled yet, and there is no window whose size could change.
    if (OnResize && window_ != 0) {
        OnResize(this);
    }
}

void TForm::Realign() {
    AlignControls(*this);
    // Any control may have moved, so both old and new places need drawing; the whole client area
    // covers them.
    InvalidateRect({0, 0, bounds_.w, bounds_.h});
}

void TForm::ControlShown(TControl* control) { AlignControl(*this, *control); }

void TForm::ControlHidden(TControl* control) {
    // Neither the mouse routing nor the focus may keep pointing at a hidden control. The focus is
    // dropped directly, without SetActiveControl, so no FocusChanged runs here.
    mouse_.Forget(control);
    if (active_control_ == control) {
        active_control_ = nullptr;
    }
}

void TForm::PlaceOnScreen(Rect bounds) {
    SetBounds(bounds);
    showing_ = true;
    // Needed although SetBounds may already have marked everything: it does so only when the size
    // changed.
    InvalidateRect({0, 0, bounds_.w, bounds_.h});
}

void TForm::Show() {
    platform::Platform& system = Application->Platform();
    CreateHandle();
    if (WindowState == TWindowState::wsFullScreen) {
        // Laid out for the screen, with its pictures made ready, before the
        // window appears: it shows the scene from its first frame rather than
        // stand empty while the pictures decode. OnResize runs even when the
        // screen has the design's size, so the handler sees every first size.
        const Size screen = system.screen_size();
        // Assigned directly because SetBounds would skip Resized when the size stays the same.
        bounds_ = {bounds_.x, bounds_.y, screen.w, screen.h};
        Resized();
        PreparePaint();
        system.show_fullscreen(window_);
    } else {
        system.show_above(window_, 0, bounds_);
    }
    // The platform has the last word on the place, so it is read back; a size other than the one
    // asked for lays the controls out once more.
    PlaceOnScreen(system.window_bounds(window_));
    Repaint();
}

void TForm::Hide() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    if (host_) {
        // The scene beneath shows again; the layer's pixels are not kept
        // between showings.
        host_->InvalidateRect(bounds_);
        host_->layer_ = nullptr;
        host_ = nullptr;
        layer_pixels_ = {};
        return;
    }
    Application->Platform().hide_window(window_);
}

void TForm::Close() {
    // Checked first, since a modal window must not be hidden here: the answer ends the loop in
    // ShowModal, which then does the hiding.
    if (modal_) {
        ModalResult = mrCancel;
    } else if (Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

// A designed position, or centring on a main form that is missing or is this one, leaves bounds_
// as it is. A main form at {100, 50} and 800 wide with a window 901 wide gives x = 100 + (-101 /
// 2) = 50, rounding toward zero.
Rect TForm::ShowingPlace() const {
    const TForm* main = Application->MainForm();
    Rect place = bounds_;
    // Centred with truncating division.
    if (Position == TPosition::poMainFormCenter && main && main != this) {
        place.x = main->Left() + (main->Width() - place.w) / 2;
        place.y = main->Top() + (main->Height() - place.h) / 2;
    } else if (Position == TPosition::poScreenCenter) {
        const Size screen = Application->Platform().screen_size();
        place.x = (screen.w - place.w) / 2;
        place.y = (screen.h - place.h) / 2;
    }
    return place;
}

void TForm::ShowAboveMainForm() {
    const TForm* main = Application->MainForm();
    const Rect place = ShowingPlace();
    // Does nothing when FollowMainForm calls this for a window already up; show_above then just
    // gets the new place.
    CreateHandle();
    Application->Platform().show_above(window_, main ? main->WindowId() : 0, place);
    PlaceOnScreen(place);
}

void TForm::LoseMouse() {
    mouse_.CancelCapture();
    mouse_.LeftWindow();
}

void TForm::ShowInside(TForm* host) {
    // Both links must stand before the placing, because ShowingPlaceInHost reads host_.
    host_ = host;
    host->layer_ = this;
    PlaceOnScreen(ShowingPlaceInHost());
}

Rect TForm::ShowingPlaceInHost() const {
    const Rect place = ShowingPlace();
    // From screen to host coordinates: a place at {350, 250} over a host at {100, 50} becomes
    // {250, 200}.
    return {place.x - host_->Left(), place.y - host_->Top(), place.w, place.h};
}

void TForm::FollowMainForm() {
    if (!showing_) {
        return;
    }
    if (host_) {
        const Rect inside = ShowingPlaceInHost();
        if (inside != bounds_) {
            // The old place is marked before bounds_ changes, so the host redraws the scene the
            // layer uncovers. The new place is marked when the layer composes.
            host_->InvalidateRect(bounds_);
            PlaceOnScreen(inside);
        }
    } else if (ShowingPlace() != bounds_) {
        ShowAboveMainForm();
    }
}

TModalResult TForm::ShowModal() {
    // An answer left from an earlier showing would end the loop below before it began.
    ModalResult = mrNone;
    // Placed anew at every showing.
    TForm* main = Application->MainForm();
    if (main && main != this && main->Showing() && Application->Platform().modal_windows_inside_owner()) {
        ShowInside(main);
    } else {
        ShowAboveMainForm();
    }
    if (!active_control_ || !active_control_->CanFocus()) {
        // Cleared first so that a control unable to take the focus does not keep it when FocusNext
        // finds no other.
        active_control_ = nullptr;
        FocusNext(false);
    }

    modal_ = true;
    Application->BeginModal(this);
    while (ModalResult == mrNone) {
        Application->ProcessMessages();
        // Ending the application counts as a cancel, so this nested loop returns and its caller
        // can unwind.
        if (Application->Terminated()) {
            ModalResult = mrCancel;
        } else if (ModalResult == mrNone) {
            // Idle work is skipped once an answer has come in, so the window closes without delay.
            Application->Idle();
        }
    }
    Application->EndModal(this);
    modal_ = false;
    Hide();
    return ModalResult;
}

void TForm::SetActiveControl(TControl* control) {
    if (control == active_control_) {
        return;
    }
    // The field changes before either control is told, so both see the new focus if they ask for
    // it during FocusChanged.
    TControl* old = active_control_;
    active_control_ = control;
    if (old) {
        old->FocusChanged();
    }
    if (control) {
        control->FocusChanged();
    }
}

void TForm::FocusNext(bool backwards) {
    std::vector<TControl*> stops;
    for (TControl* control : controls_) {
        if (control->CanFocus()) {
            stops.push_back(control);
        }
    }
    if (stops.empty()) {
        return;
    }
    // Stable, so controls with equal TabOrder keep their creation order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    // With no focus, or a focused control that is no longer a stop, the walk starts at one end of
    // the list.
    const auto current = std::find(stops.begin(), stops.end(), active_control_);
    if (current == stops.end()) {
        SetActiveControl(backwards ? stops.back() : stops.front());
        return;
    }
    const auto index = static_cast<size_t>(current - stops.begin());
    const size_t n = stops.size();
    // Wraps at both ends. With three stops, forward from 2 gives 0, and backwards from 0 gives (0
    // + 3 - 1) % 3 = 2; adding n first keeps the unsigned index from going below zero.
    SetActiveControl(stops[backwards ? (index + n - 1) % n : (index + 1) % n]);
}

void TForm::HandleKey(platform::Key key, bool shift, bool alt) {
    // Tab ends here in either case, so no control gets it through KeyDown.
    if (key == platform::Key::Tab) {
        // Alt+Tab is the system's switch between windows, never a step
        // between controls, even where it reaches the window.
        if (!alt) {
            FocusNext(shift);
        }
        return;
    }
    if (active_control_ && active_control_->KeyDown(key)) {
        return;
    }
    // What the focused control leaves goes to the window's controls, such
    // as Enter to the default button and Escape to the cancel button.
    for (TControl* control : controls_) {
        if (control->Visible() && control->DialogKey(key)) {
            return;
        }
    }
}

namespace {

TMouseButton ButtonOf(platform::MouseButton button) {
    switch (button) {
    case platform::MouseButton::Right: return TMouseButton::mbRight;
    case platform::MouseButton::Middle: return TMouseButton::mbMiddle;
    case platform::MouseButton::Left: break;
    }
    return TMouseButton::mbLeft;
}

TShiftState ShiftOf(const platform::Event& event) {
    TShiftState shift = 0;
    if (event.shift) {
        shift |= ssShift;
    }
    if (event.alt) {
        shift |= ssAlt;
    }
    // Only a press carries a button bit; moves and releases report just the modifier keys. A third
    // quick click still counts as double.
    if (event.type == platform::Event::Type::MouseDown) {
        shift |= event.button == platform::MouseButton::Left    ? ssLeft
                 : event.button == platform::MouseButton::Right ? ssRight
                                                                : ssMiddle;
        if (event.clicks >= 2) {
            shift |= ssDouble;
        }
    }
    return shift;
}

}  // namespace

void TForm::HandleEvent(const platform::Event& event) {
    using Type = platform::Event::Type;
    switch (event.type) {
    case Type::MouseMove: mouse_.Move(event.pointer, ShiftOf(event), event.pos); break;
    case Type::MouseDown:
        mouse_.Down(event.pointer, ButtonOf(event.button), ShiftOf(event), event.pos, event.time_ms);
        break;
    case Type::MouseUp: mouse_.Up(event.pointer, ButtonOf(event.button), ShiftOf(event), event.pos); break;
    case Type::MouseLeftWindow: mouse_.LeftWindow(); break;
    case Type::KeyDown: HandleKey(event.key, event.shift, event.alt); break;
    case Type::KeyUp: break;
    case Type::CloseRequest: Close(); break;
    case Type::Resized:
        // The event brings only a size, as Moved brings only a position; the other half is kept
        // from bounds_.
        SetBounds({bounds_.x, bounds_.y, event.size.w, event.size.h});
        Application->MainFormPlaced(this);
        break;
    case Type::Moved:
        SetBounds({event.pos.x, event.pos.y, bounds_.w, bounds_.h});
        Application->MainFormPlaced(this);
        break;
    case Type::Exposed: InvalidateRect({0, 0, bounds_.w, bounds_.h}); break;
    }
}

void TForm::HandleHostedEvent(const platform::Event& event) {
    platform::Event inside = event;
    inside.window = window_;
    // For a layer at {250, 200} the host's point {260, 210} becomes {10, 10}. Key events pass
    // through too, and their handling does not read the position.
    inside.pos = {event.pos.x - bounds_.x, event.pos.y - bounds_.y};
    HandleEvent(inside);
}

void TForm::InvalidateRect(Rect area) { dirty_.Add(area, {0, 0, bounds_.w, bounds_.h}); }

void TForm::PreparePaint() {
    // The work of all the controls to be drawn, on all the processor's cores.
    std::vector<std::function<void()>> preparations;
    for (TControl* control : controls_) {
        if (control->Visible() && dirty_.Touches(control->BoundsRect())) {
            // An empty function means the control has nothing to prepare.
            if (std::function<void()> preparation = control->PaintPreparation()) {
                preparations.push_back(std::move(preparation));
            }
        }
    }
    if (!preparations.empty()) {
        Application->Platform().run_jobs(preparations);
    }
}

void TForm::ComposeDirty(const platform::Canvas& frame) {
    // Color holds no alpha; with full alpha added, the premultiplied colour equals the plain one.
    const uint32_t background = 0xFF000000u | Color;
    for (const Rect& area : dirty_.Rects()) {
        // A layer is opaque: what lies wholly beneath it is not drawn.
        if (layer_ && Contains(layer_->bounds_, area)) {
            continue;
        }
        // Drawing starts at the latest control that covers the area with
        // opaque pixels (the meadow, mostly): anything beneath it would only
        // be painted over.
        const auto covering = std::find_if(controls_.rbegin(), controls_.rend(), [&area](TControl* control) {
            return control->Visible() && control->Covers(area);
        });
        const bool covered = covering != controls_.rend();
        if (!covered) {
            fill_rect(frame, area, background);
        }
        // A reverse iterator's base() lies one past its element: if control 2 of 0 to 4 covers the
        // area, base() is 3 and prev gives 2, so 2, 3 and 4 are painted, bottom to top.
        for (auto it = covered ? std::prev(covering.base()) : controls_.begin(); it != controls_.end(); ++it) {
            if ((*it)->Visible() && !Intersect((*it)->BoundsRect(), area).empty()) {
                (*it)->Paint(frame, area);
            }
        }
    }
}

void TForm::ComposeLayer() {
    // A bitmap of another size is replaced by one with unset pixels, so every pixel has to be
    // composed, whatever was marked before.
    const bool fresh = layer_pixels_.width != bounds_.w || layer_pixels_.height != bounds_.h;
    if (fresh) {
        layer_pixels_ = platform::Bitmap(bounds_.w, bounds_.h, platform::Bitmap::Unset{});
        const Rect whole{0, 0, bounds_.w, bounds_.h};
        dirty_.Clear();
        dirty_.Add(whole, whole);
    }
    if (dirty_.Empty()) {
        return;
    }
    PreparePaint();
    ComposeDirty(layer_pixels_.canvas());
    for (const Rect& area : dirty_.Rects()) {
        // Marks the same pixels in the host: {5, 5, 10, 10} in a layer at {250, 200} is {255, 205,
        // 10, 10} there.
        host_->InvalidateRect({area.x + bounds_.x, area.y + bounds_.y, area.w, area.h});
    }
    dirty_.Clear();
}

void TForm::CopyLayer(const platform::Canvas& frame, Rect area) {
    const Rect layer = bounds_;
    // The layer may reach beyond its host, so the part is also cut to the frame; otherwise the row
    // copies would run outside it.
    const Rect part = Intersect(Intersect(area, layer), {0, 0, frame.width, frame.height});
    for (int32_t y = part.y; y < part.bottom(); ++y) {
        // Host coordinates turn into the layer's own: column 255 under a layer at x 250 reads
        // column 5. The copy needs no blending, as the layer is opaque.
        const uint32_t* from = layer_pixels_.row(y - layer.y) + (part.x - layer.x);
        std::copy_n(from, part.w, frame.row(y) + part.x);
    }
}

void TForm::Repaint() {
    if (!showing_ || host_) {
        return;  // a layer is composed by its host
    }
    if (layer_) {
        // Must precede the test for changes, because composing the layer adds its areas to this
        // form's dirty_.
        layer_->ComposeLayer();
    }
    if (dirty_.Empty()) {
        return;
    }
    // Pictures are decoded and scaled first, and only then is the frame
    // buffer touched.
    PreparePaint();
    platform::Platform& system = Application->Platform();
    const platform::FrameBuffer buffer = system.frame_buffer(window_);
    const platform::Canvas& frame = buffer.canvas;
    if (buffer.fresh) {
        // New pixels hold nothing yet: all of them are composed.
        const Rect whole{0, 0, frame.width, frame.height};
        dirty_.Clear();
        dirty_.Add(whole, whole);
    }
    ComposeDirty(frame);
    if (layer_) {
        for (const Rect& area : dirty_.Rects()) {
            layer_->CopyLayer(frame, area);
        }
    }
    // The changed areas are handed over before they are cleared; the same list has steered
    // composing, copying and presenting.
    system.present(window_, dirty_.Rects());
    dirty_.Clear();
}

}  // namespace widgets
