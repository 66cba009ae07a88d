// The Windows back-end of `platform::Platform`, on the Win32 API (the W
// functions throughout; UTF-8 is turned into UTF-16 at this boundary).
//
// Implements: the application-level window that carries the application's
// title in the task bar and owns the program's windows, popup windows
// (shown over the whole monitor, task bar included, or at given bounds
// above an owner), the window procedure that turns messages into the
// contract's events, presentation from a DIB section per window that
// frames are composed into, the arrow, hand and I-beam cursors, mouse
// capture, the pointer's screen position, the primary monitor's size and
// the system's pixel density, the program's own RCDATA resources, WIC
// decoding (a picture's size read from its header here), TEMP/TMP through
// the environment calls, file creation, WAVE playback with PlaySoundW, the
// error box and the process exit. A finger or a pen on a touch screen plays
// as the mouse: the system's mouse messages made from it arrive marked as
// touch, and the windows turn off the system's press-and-hold, flicks and
// touch feedback.
// Limits: everything runs on the thread that made the platform; the screen
// is the primary monitor; the density is the system's one (the manifest
// declares the program aware of it, not of each monitor's). Of several
// fingers only the one the system gives the pointer reaches the program.
// Dependencies: kernel32, user32, gdi32, winmm, ole32 and through it WIC,
// comctl32 (loaded when the error box is first shown).
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_surface.h"

namespace platform {

class Win32Platform final : public Platform {
public:
    // Registers the window class; throws std::runtime_error when it cannot.
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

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
    // An owned window of its own, as every Windows program's modal dialog.
    bool modal_windows_inside_owner() override { return false; }
    void hide_window(WindowId id) override;
    Rect window_bounds(WindowId id) override;
    FrameBuffer frame_buffer(WindowId id) override;
    void present(WindowId id, std::span<const Rect> dirty) override;
    void set_cursor(CursorShape shape) override;
    void capture_mouse(WindowId id, bool on) override;

    std::span<const uint8_t> find_resource(std::string_view name) override;
    Size image_size(std::span<const uint8_t> encoded) override;
    void decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) override;
    void run_jobs(std::span<const std::function<void()>> jobs) override;

    std::optional<std::string> env(const char* name) override;
    std::unique_ptr<OutputFile> create_file(const std::string& path, std::string& error) override;
    bool file_exists(const std::string& path) override;
    std::string temp_folder() override;

    bool play_wave_file(const std::string& path, bool wait) override;
    void stop_sound() override;

    ErrorBoxAnswer error_box(const std::string& caption, const std::string& text) override;
    [[noreturn]] void exit_process(int code) override;

    // The system's window behind `id`, for tests that look at it from
    // outside the program; null when there is none.
    HWND native_window(WindowId id) const;

private:
    struct NativeWindow {
        Win32Platform* platform = nullptr;
        WindowId id = 0;
        HWND hwnd = nullptr;
        DibSurface surface;
        bool tracking_leave = false;  // TrackMouseEvent asked for the next WM_MOUSELEAVE
        bool fullscreen = false;      // shown over its whole monitor
        bool touch_messages = false;  // the system has given it WM_TOUCH: every finger comes so

        LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
            return platform->handle_message(*this, message, wparam, lparam);
        }
    };

    LRESULT handle_message(NativeWindow& window, UINT message, WPARAM wparam, LPARAM lparam);
    void paint(NativeWindow& window);
    // Queues the fingers of a WM_TOUCH and closes its handle.
    void take_touch_contacts(NativeWindow& window, WPARAM wparam, LPARAM lparam);
    void queue(const Event& event);
    // Keeps where the mouse left the pointer (see mouse_at_).
    void remember_mouse(const NativeWindow& window, const Event& event);
    // Dispatches waiting messages until one of them has queued an event or
    // none are left.
    void pump_messages();
    NativeWindow* find_window(WindowId id) const;
    // Its task bar button goes up with the first window of ours shown.
    void show_application_window();
    // The first step of every way out: the windows leave the screen.
    void hide_all_windows();

    HINSTANCE instance_;
    // Windows moves its cursor to a finger: from a finger's message until
    // the mouse's next one, the mouse is where its last message left it.
    std::optional<Point> mouse_at_;
    bool cursor_at_a_finger_ = false;
    ATOM window_class_ = 0;
    std::map<WindowId, std::unique_ptr<NativeWindow>> windows_;
    WindowId next_id_ = 1;
    std::deque<Event> events_;
    HCURSOR cursor_;  // the shape the client area shows, restored at every WM_SETCURSOR
    ProgramIcons icons_;
    std::unique_ptr<ApplicationWindow> application_window_;
    // The first window made after the application was named: the main
    // window, which the task bar's close command closes.
    WindowId first_owned_window_ = 0;
};

}  // namespace platform
