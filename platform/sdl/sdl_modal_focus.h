// Keeps the keyboard with a window shown modally above another, as Windows
// does for an owned modal dialog.
//
// A window manager maps a window some time after it is asked to, and
// refuses focus to a window that is not viewable yet; asked too early, the
// keyboard stays with the window below, and Enter and Tab do nothing. So the
// focus is asked for again each time the dialog is shown or exposed, until
// it has it. Whenever the owner gains the focus while the dialog is up
// (Alt+Tab, a click on the owner), the dialog is raised and takes it back.
#pragma once

#include <SDL.h>

namespace platform {

class ModalFocus {
public:
    // The dialog has just been shown above its owner.
    void shown(SDL_Window* dialog, SDL_Window* owner);
    // The dialog has been hidden: the owner may keep the keyboard again.
    void hidden(SDL_Window* dialog);
    // Follows the focus through SDL's window events.
    void on_window_event(const SDL_WindowEvent& event);

private:
    void ask();

    Uint32 dialog_ = 0;  // SDL's ids; 0 while no dialog is up
    Uint32 owner_ = 0;
    bool asking_ = false;  // the focus is wanted and not yet given
};

}  // namespace platform
