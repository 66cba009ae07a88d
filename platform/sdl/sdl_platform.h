// The Linux desktop back-end of `platform::Platform`, built on SDL2.
//
// Implements: the application's title (SDL's application name) and the
// window class that leads the desktop to our entry, windows (borderless,
// shown full-screen or at given bounds), the mouse, every finger on a touch
// screen and the few keys the program uses, presentation of composed frames (Xlib image requests under X11,
// else the window surface), cursors, mouse capture, the pointer's screen
// position, the screen's size and density, WAVE playback and the error box;
// embedded resources, PNG/JPEG decoding, jobs on the other cores, the
// environment, files and the temporary folder come from PosixServices.
// A full-screen window covers one monitor: under X11 the primary one of
// RandR's monitor list, and it follows changes of the screen.
// Limits: elsewhere the screen is SDL's display 0, on Wayland in the output's
// own pixels (sdl_wayland_screen.h); the density is the desktop's setting:
// under X11 Xft.dpi, on Wayland the output's scale, else none; the error box is modal and
// blocks the calling thread until answered. A wait sleeps only once a
// window exists: under X11 on the window's connection (sdl_x11_wait.h),
// elsewhere in SDL's own wait, which without a window looks for events
// every millisecond (the program makes its windows before it first waits).
// Dependencies: SDL2, Xlib, libspng, libdeflate and libjpeg-turbo (through
// platform/decode), POSIX file calls and threads.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <set>

#include "platform/platform.h"
#include "platform/posix/desktop_claim.h"
#include "platform/posix/posix_services.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_quiet_present.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_x11_screen.h"
#include "platform/sdl/sdl_x11_wait.h"

namespace platform {

class SdlPlatform final : public PosixServices {
public:
    // Starts SDL's video; throws std::runtime_error when there is no display.
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Keeps the desktop's lock for as long as the back-end runs, and brings
    // the game's window forward whenever a second start asks.
    void answer_second_starts(DesktopClaim claim);

    void set_application_title(const std::string& title) override;

    uint64_t now_ms() override;
    bool poll_event(Event& out) override;
    void wait_event(std::optional<uint64_t> deadline_ms) override;

    Size screen_size() override;
    int screen_dpi() override;
    Point pointer_on_screen() override;
    DoubleClickLimits double_click_limits() override;

    WindowId create_window(const WindowParams& params) override;
    void destroy_window(WindowId id) override;
    void show_fullscreen(WindowId id) override;
    void show_above(WindowId id, WindowId owner, Rect bounds) override;
    // Always inside: one top-level window, whatever the window manager.
    bool modal_windows_inside_owner() override { return true; }
    void hide_window(WindowId id) override;
    Rect window_bounds(WindowId id) override;
    FrameBuffer frame_buffer(WindowId id) override;
    void present(WindowId id, std::span<const Rect> dirty) override;
    void set_cursor(CursorShape shape) override;
    void capture_mouse(WindowId id, bool on) override;

    bool play_wave_file(const std::string& path, bool wait) override;
    void stop_sound() override;

    ErrorBoxAnswer error_box(const std::string& caption, const std::string& text) override;
    [[noreturn]] void exit_process(int code) override;

private:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    SDL_Window* find_window(WindowId id) const;
    // Fits the shown full-screen windows to the screen as it is now.
    void refit_fullscreen_windows();
    // Puts a full-screen window that a window manager stretched over several
    // monitors back on its own.
    void keep_to_monitor(WindowId id);
    // Has the window manager fit a full-screen window that it moved off its
    // monitor's corner again, once.
    void keep_at_monitor(WindowId id, Point at);
    // Fits a shown window to `area` and tells the game of its new size.
    void refit(WindowId id, SDL_Window* window, Rect area);
    // Keeps where a mouse event put the pointer (see pointer_).
    void remember_pointer(const Event& event);
    // A window whose size changed under X11 is presented whole once more a
    // moment later (see present_again_); elsewhere it is drawn whole anew
    // into the new surface SDL gave it.
    void note_resize(const Event& event);
    SDL_Surface* icon();
    // Answers the latest second start: the main window comes to the front,
    // with whatever it shows (a dialog is drawn inside it).
    void bring_forward();
    void shut_down();

    std::map<WindowId, SDL_Window*> windows_;
    std::map<WindowId, WindowFrame> frames_;
    WindowId main_window_ = 0;       // the first created: the one a terminating signal closes
    std::set<WindowId> fullscreen_;  // windows made to be shown full-screen
    // The windows the program shows, minimised ones among them: SDL counts a
    // window the user minimised (or left on another workspace) as hidden.
    std::set<WindowId> shown_;
    // Full-screen windows whose window manager was asked for the state once,
    // as they were mapped.
    std::set<WindowId> fullscreen_asked_once_;
    X11ScreenWatch screen_watch_;
    // What the desktop calls the program: every window's title, since task
    // bars, window lists and switchers list windows by their titles.
    std::string application_title_;
    // Events the back-end makes itself (Alt+F4 gives a key and a close
    // request), handed out by the next polls.
    std::deque<Event> pending_;
    // Where the mouse's last event put the pointer, in screen coordinates.
    // SDL's global mouse query can lag behind under X servers that send no
    // raw motion (Xvfb driven by XTEST), so the events are the truth.
    std::optional<Point> pointer_;
    // The window to present whole again, and when: a compositor busy with
    // its new size may have shown only part of the frame presented for it.
    std::optional<std::pair<WindowId, uint64_t>> present_again_;
    // Under X11, what was presented, sent once more when presents pause: a
    // compositor may not have read it (sdl_quiet_present.h).
    QuietPresent quiet_present_;
    std::array<SDL_Cursor*, 3> cursors_{};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> icon_;
    bool icon_loaded_ = false;
    // Made before the sound and the claim's thread, which wake it, and
    // gone after them.
    X11EventWait x11_wait_;
    SdlSound sound_;
    DesktopClaim claim_ = DesktopClaim::unavailable();
    // What the claim's thread hands over to the event loop, which it wakes
    // with an event of this type.
    Uint32 forward_event_type_ = 0;
    std::mutex forward_lock_;
    std::optional<ForwardRequest> forward_request_;
};

}  // namespace platform
