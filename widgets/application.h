// The application object: its settings, the windows it owns, the event loop
// with its timers, the close of the main window, and the error report.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widgets/component.h"
#include "widgets/double_click_guard.h"
#include "widgets/exceptions.h"
#include "widgets/form.h"
#include "widgets/graphics/font.h"

namespace widgets {

class TTimer;

// Every window class must find its own description; without it creating the
// window fails rather than giving an empty window.
extern bool RequireDerivedFormResource;

class TApplication : public TComponent {
public:
    explicit TApplication(platform::Platform& platform);
    ~TApplication() override;

    std::string Title;
    // Application-wide switch for rescaling windows to the screen's density.
    bool Scaled = false;

    // Hands the title to the platform, which names the program as a whole
    // with it (the task bar, the window switcher). Before any window is
    // created, so that the windows belong to the application that carries it.
    void Initialize();

    // Creates a window of class T into `ref`: `ref` holds the new object
    // before its construction starts and is reset to null if it fails. The
    // first window created becomes the main window.
    template <class T>
    void CreateForm(T*& ref);

    // Shows the main window, then handles messages until the application is
    // marked terminated.
    void Run();
    void ShowMainForm();
    // Handles every pending message and due timer tick, then repaints.
    void ProcessMessages();
    // Waits for the next message or timer deadline.
    void Idle();
    // The earliest moment a timer is due; none while no timer counts.
    std::optional<uint64_t> NextDeadline() const;
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return main_form_; }
    // Where the pointer that drives the program is: the finger holding a
    // control of a window, else the mouse.
    Point PointerOnScreen();
    // The user-interface face, regular or bold, from the program's resources;
    // loaded at first use. Throws when the font resource is missing.
    const Font& UiFont(bool bold);
    platform::Platform& Platform() { return platform_; }

    // Reports an exception that escaped a handler in the error box; Abort
    // there ends the program.
    void HandleException(const std::exception& error);
    // Runs `handler`, reporting whatever it throws.
    template <class F>
    void Guarded(F&& handler);

    void RegisterTimer(TTimer* timer);
    void UnregisterTimer(TTimer* timer);
    // While `form` is shown modally it is the only window that takes input,
    // and no other window keeps the mouse captured.
    void BeginModal(TForm* form);
    void EndModal(TForm* form);
    // `form` has a new size or place; when it is the main window, the
    // windows shown modally over it follow it.
    void MainFormPlaced(TForm* form);

private:
    void CreateFormFromDescription(TForm& form);
    void Dispatch(const platform::Event& event);
    // False for the second half of a double click or tap whose first half
    // closed a window shown modally, and for its release.
    bool Passes(const TForm& form, const platform::Event& event);
    void RunDueTimers();

    platform::Platform& platform_;
    bool terminated_ = false;
    TForm* main_form_ = nullptr;
    std::vector<TForm*> forms_;
    std::vector<TTimer*> timers_;
    std::vector<TForm*> modal_forms_;
    DoubleClickGuard double_click_guard_;
    std::unique_ptr<Font> fonts_[2];  // regular, bold
};

// The one application object of the program.
extern TApplication* Application;

// The text of the error box for an error message.
std::string ErrorReportText(const std::string& message);

template <class T>
void TApplication::CreateForm(T*& ref) {
    auto form = std::make_unique<T>();
    ref = form.get();
    try {
        CreateFormFromDescription(*form);
    } catch (...) {
        ref = nullptr;
        throw;
    }
    TForm* created = Own(std::move(form));
    forms_.push_back(created);
    if (!main_form_) {
        main_form_ = created;
    }
}

template <class F>
void TApplication::Guarded(F&& handler) {
    try {
        handler();
    } catch (const EAbort&) {
        // Leaving a handler with EAbort is meant to be silent.
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

}  // namespace widgets
