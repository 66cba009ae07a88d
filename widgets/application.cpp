/*
 * Ties the forms, their timers and the modal windows into one event loop. Run shows the main form,
 * then alternates ProcessMessages, which drains the platform's events, runs due timers and
 * repaints, with Idle, which hands the platform the next timer's deadline to wait by. Dispatch
 * finds an event's form by window number, puts presses and releases through the double-click
 * guard, then lets the last entry of the modal stack claim the input. Forms get their contents
 * from a resource named after their class.
 */
#include "widgets/application.h"

#include <algorithm>
#include <cctype>

#include "widgets/density.h"
#include "widgets/description_reader.h"
#include "widgets/press_target.h"
#include "widgets/timer.h"

namespace widgets {

bool RequireDerivedFormResource = false;
TApplication* Application = nullptr;

TApplication::TApplication(platform::Platform& platform) : platform_(platform) { Application = this; }

TApplication::~TApplication() {
    // The windows go first, while the application they reach is still whole.
    forms_.clear();
    main_form_ = nullptr;
    DestroyComponents();
    Application = nullptr;
}

void TApplication::Initialize() { platform_.set_application_title(Title); }

const Font& TApplication::UiFont(bool bold) {
    // Loaded on first use, slot 0 regular and slot 1 bold. A missing resource throws and leaves
    // the slot empty, so the next call looks again.
    std::unique_ptr<Font>& font = fonts_[bold ? 1 : 0];
    if (!font) {
        const char* resource = bold ? "UIFONT_BOLD" : "UIFONT";
        const auto bytes = platform_.find_resource(resource);
        if (bytes.empty()) {
            throw std::runtime_error(std::string("Font resource ") + resource + " not found");
        }
        font = std::make_unique<Font>(bytes);
    }
    return *font;
}

std::string ErrorReportText(const std::string& message) {
    std::string text = message;
    // "Disk full" becomes "Disk full." and a message already ending in a full stop keeps just the
    // one; an empty message becomes a lone full stop.
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
    return text;
}

void TApplication::HandleException(const std::exception& error) {
    // Any answer but Abort returns to the caller, and the program carries on.
    if (platform_.error_box(Title, ErrorReportText(error.what())) == platform::ErrorBoxAnswer::Abort) {
        platform_.exit_process(0);
    }
}

void TApplication::CreateFormFromDescription(TForm& form) {
    std::string resource = form.ClassName();
    // TMoreGameForm is looked up as TMOREGAMEFORM. The cast to unsigned char matters because
    // toupper is undefined for negative values.
    std::ranges::transform(resource, resource.begin(),
                           [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    const auto description = platform_.find_resource(resource);
    if (description.empty()) {
        if (RequireDerivedFormResource) {
            throw EResNotFound("Form resource " + form.ClassName() +
                               " not found. For resourceless forms CreateNew constructor must be used. "
                               "See the global variable RequireDerivedFormResource.");
        }
        return;
    }
    ReadDescription(form, {reinterpret_cast<const char*>(description.data()), description.size()}, resource);
    const int dpi = platform_.screen_dpi();
    // Both the application and the form must allow scaling. A density of zero or less counts as
    // unknown, and a form designed at the screen's own density stays as read.
    if (Scaled && form.Scaled && dpi > 0 && dpi != form.DesignTimePPI) {
        ScaleForDensity(form, dpi);
    }
}

Point TApplication::PointerOnScreen() {
    // A finger held on a form takes precedence over the system's pointer.
    for (const TForm* form : forms_) {
        if (const std::optional<Point> finger = form->HoldingFingerOnScreen()) {
            return *finger;
        }
    }
    return platform_.pointer_on_screen();
}

void TApplication::ShowMainForm() {
    if (main_form_) {
        main_form_->Show();
    }
}

void TApplication::Run() {
    ShowMainForm();
    for (;;) {
        ProcessMessages();
        // Tested before Idle, so a handler that ends the program is not followed by another wait.
        if (terminated_) {
            break;
        }
        Idle();
    }
}

void TApplication::Dispatch(const platform::Event& event) {
    const auto it = std::ranges::find_if(forms_, [&](const TForm* f) { return f->WindowId() == event.window; });
    if (it == forms_.end()) {
        return;
    }
    TForm* form = *it;
    if (!Passes(*form, event)) {
        return;
    }
    using Type = platform::Event::Type;
    const bool input = event.type == Type::MouseMove || event.type == Type::MouseDown || event.type == Type::MouseUp ||
                       event.type == Type::MouseLeftWindow || event.type == Type::KeyDown || event.type == Type::KeyUp;
    // While a window is shown modally, it is the only one that takes input;
    // shown inside another window, it takes that window's input.
    TForm* modal = modal_forms_.empty() ? nullptr : modal_forms_.back();
    // Noted before the event is handled, since the handler may set the result. A release that
    // turns mrNone into an answer is then reported to the guard.
    const bool undecided = modal && modal->ModalResult == mrNone;
    if (input && modal && modal != form) {
        // Input for any other window than the host is dropped here; close, size and move events
        // still reach their own form.
        if (modal->Host() == form) {
            Guarded([&] { modal->HandleHostedEvent(event); });
        }
    } else {
        Guarded([&] { form->HandleEvent(event); });
    }
    if (undecided && event.type == Type::MouseUp && modal->ModalResult != mrNone) {
        double_click_guard_.LastPressClosedAModalWindow();
    }
}

bool TApplication::Passes(const TForm& form, const platform::Event& event) {
    switch (event.type) {
    case platform::Event::Type::MouseDown:
        // The guard gets screen coordinates, so presses on different windows are measured on one
        // scale.
        return double_click_guard_.PassesPress(event, form.ClientToScreen(event.pos), platform_.double_click_limits(),
                                               FingertipDiameter(platform_.screen_dpi()));
    case platform::Event::Type::MouseUp: return double_click_guard_.PassesRelease(event);
    default: return true;
    }
}

void TApplication::RunDueTimers() {
    // A copy: a handler may switch timers on or off, or run a nested loop.
    const std::vector<TTimer*> timers = timers_;
    for (TTimer* timer : timers) {
        if (terminated_) {
            return;
        }
        // An earlier handler may have unregistered this timer, so the copied pointer is looked up
        // before it is used.
        if (std::ranges::find(timers_, timer) != timers_.end()) {
            Guarded([&] { timer->TickIfDue(platform_.now_ms()); });
        }
    }
}

void TApplication::ProcessMessages() {
    platform::Event event;
    while (platform_.poll_event(event)) {
        Dispatch(event);
    }
    // Timers run before the repaint, so what events and timers changed is drawn in one pass.
    RunDueTimers();
    for (TForm* form : forms_) {
        form->Repaint();
    }
}

std::optional<uint64_t> TApplication::NextDeadline() const {
    std::optional<uint64_t> deadline;
    for (const TTimer* timer : timers_) {
        // The earliest deadline among counting timers wins: of 500, 300 and a stopped 100, the
        // answer is 300. With none counting it stays empty.
        if (timer->Counting() && (!deadline || timer->Deadline() < *deadline)) {
            deadline = timer->Deadline();
        }
    }
    return deadline;
}

void TApplication::Idle() { platform_.wait_event(NextDeadline()); }

void TApplication::RegisterTimer(TTimer* timer) { timers_.push_back(timer); }

void TApplication::UnregisterTimer(TTimer* timer) { std::erase(timers_, timer); }

void TApplication::BeginModal(TForm* form) {
    // The other windows take no input now, the one the modal window is
    // drawn inside included; whatever sound or cursor the pointer's resting
    // place had goes with it. (Their own leave never comes: while the modal
    // window is up it is dropped with the rest of their input.)
    for (TForm* other : forms_) {
        if (other != form) {
            other->LoseMouse();
        }
    }
    modal_forms_.push_back(form);
}

// Removes the form wherever it stands in the stack; the last one remaining, if any, takes input
// again.
void TApplication::EndModal(TForm* form) { std::erase(modal_forms_, form); }

void TApplication::MainFormPlaced(TForm* form) {
    if (form != main_form_) {
        return;
    }
    for (TForm* modal : modal_forms_) {
        modal->FollowMainForm();
    }
}

}  // namespace widgets
