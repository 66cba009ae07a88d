// See sdl_modal_focus.h.
#include "platform/sdl/sdl_modal_focus.h"

#include "platform/sdl/sdl_x11_window.h"

namespace platform {

// Both window ids and asking_ are the shared state: showing the dialog or the owner gaining focus
// sets asking_, and ask() acts only while it is set and the dialog is viewable.
void ModalFocus::shown(SDL_Window* dialog, SDL_Window* owner) {
    dialog_ = SDL_GetWindowID(dialog);
    owner_ = SDL_GetWindowID(owner);
    asking_ = true;
    ask();
}

void ModalFocus::hidden(SDL_Window* dialog) {
    // Hiding some other window leaves the current dialog's tracking alone.
    if (SDL_GetWindowID(dialog) == dialog_) {
        dialog_ = owner_ = 0;
        asking_ = false;
    }
}

void ModalFocus::on_window_event(const SDL_WindowEvent& event) {
    if (dialog_ == 0) {
        return;
    }
    if (event.windowID == dialog_) {
        if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // Cleared here rather than in ask(), since a request may be refused; later exposures
            // then stop raising the dialog.
            asking_ = false;
        } else if (event.event == SDL_WINDOWEVENT_SHOWN || event.event == SDL_WINDOWEVENT_EXPOSED) {
            ask();
        }
    } else if (event.windowID == owner_ && event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Set again because the dialog's earlier focus gain cleared it, and ask() would return at
        // once.
        asking_ = true;
        ask();
    }
}

void ModalFocus::ask() {
    // Looked up by id each time, so a destroyed dialog gives null, not a dangling pointer.
    SDL_Window* dialog = SDL_GetWindowFromID(dialog_);
    if (!asking_ || !dialog || !window_viewable(dialog)) {
        return;
    }
    SDL_RaiseWindow(dialog);
    SDL_SetWindowInputFocus(dialog);
}

}  // namespace platform
