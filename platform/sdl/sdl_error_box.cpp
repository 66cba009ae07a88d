// SDL's message box as the program's error box; falls back to stderr.
// Dependencies: SDL2 (X11 core fonts or zenity for the box under X11).
#include "platform/sdl/sdl_error_box.h"

#include <cstdio>
#include <iterator>

namespace platform {

namespace {

enum ButtonId { ok_button = 0, abort_button = 1 };

}  // namespace

ErrorBoxAnswer show_sdl_error_box(SDL_Window* parent, const std::string& caption, const std::string& text) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ok_button, "OK"},
        {0, abort_button, "Abort"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        parent,
        caption.c_str(),
        text.c_str(),
        static_cast<int>(std::size(buttons)),
        buttons,
        nullptr,
    };
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n(no error box could be shown: %s)\n", caption.c_str(), text.c_str(),
                     SDL_GetError());
        return ErrorBoxAnswer::Ok;
    }
    // Closing the box by its frame gives -1; anything but Abort means OK.
    return pressed == abort_button ? ErrorBoxAnswer::Abort : ErrorBoxAnswer::Ok;
}

}  // namespace platform
