// SDL's message box as the program's error box; falls back to stderr.
// Under X11 SDL shows the box from a child process of its own and waits for
// it. That child is made to end with the program, however the program ends,
// and a terminating signal ends the program while the box is up.
// Dependencies: SDL2 (X11 core fonts for the box under X11), Linux's prctl.
#include "platform/sdl/sdl_error_box.h"

#include <signal.h>
#include <sys/prctl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <mutex>

namespace platform {

namespace {

enum ButtonId { ok_button = 0, abort_button = 1 };

pid_t g_program = 0;

// In every child the program forks: the kernel kills it when the program's
// main thread, which forked it, ends. A program gone before the request is
// noticed by the changed parent.
void die_with_program() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_program) {
        _exit(1);
    }
}

void end_at_once(int /*signal*/) { _exit(0); }

// While the box is up the program waits inside SDL, and SDL's own handlers
// of SIGTERM and SIGINT only queue a quit that nobody reads until the box is
// answered: a log-out would wait on a child. So meanwhile these signals end
// the program at once, with 0 as a quit does; nothing is lost, as nothing
// is unsaved. SDL's handlers come back when the box goes.
class EndOnSignalWhileShown {
public:
    EndOnSignalWhileShown() {
        struct sigaction end {};
        end.sa_handler = end_at_once;
        sigemptyset(&end.sa_mask);
        sigaction(SIGTERM, &end, &term_);
        sigaction(SIGINT, &end, &interrupt_);
    }
    ~EndOnSignalWhileShown() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
    }
    EndOnSignalWhileShown(const EndOnSignalWhileShown&) = delete;
    EndOnSignalWhileShown& operator=(const EndOnSignalWhileShown&) = delete;

private:
    struct sigaction term_ {};
    struct sigaction interrupt_ {};
};

}  // namespace

ErrorBoxAnswer show_sdl_error_box(SDL_Window* parent, const std::string& caption, const std::string& text) {
    static std::once_flag children_end_with_program;
    std::call_once(children_end_with_program, [] {
        g_program = getpid();
        pthread_atfork(nullptr, nullptr, die_with_program);
    });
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
    int shown = 0;
    {
        const EndOnSignalWhileShown signals;
        shown = SDL_ShowMessageBox(&box, &pressed);
    }
    if (shown != 0) {
        std::fprintf(stderr, "%s: %s\n(no error box could be shown: %s)\n", caption.c_str(), text.c_str(),
                     SDL_GetError());
        return ErrorBoxAnswer::Ok;
    }
    // Closing the box by its frame gives -1; anything but Abort means OK.
    return pressed == abort_button ? ErrorBoxAnswer::Abort : ErrorBoxAnswer::Ok;
}

}  // namespace platform
