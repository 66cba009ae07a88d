// The headless back-end: a complete platform without a display, for tests
// and benchmarks. Windows are offscreen framebuffers, the clock is virtual
// and moves only when the program waits, the pointer and the keyboard are
// scripted, the application title, sound calls and error boxes are
// recorded, and the error box answers from a script. Files are real (tests
// point TEMP at a scratch folder); resources are the program's own, with
// test overrides.
// Limits: one monitor (which may lie anywhere on the desktop); no real
// sound output.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_services.h"

namespace platform {

// The two ways a script ends the program early, both deliberately not a
// std::exception, so that no error report may swallow them.
// Thrown by wait_event when the program would wait for input that the
// script will never give: the test has run out of script.
struct HeadlessScriptEnded {};
// Thrown by exit_process instead of ending the process, so that a test sees
// the exit code.
struct ProcessExit {
    int code = 0;
};

class HeadlessPlatform : public PosixServices {
public:
    explicit HeadlessPlatform(Size screen = {1920, 1080}, int dpi = 0);

    // --- scripting --------------------------------------------------------------
    // Runs `action` when the virtual clock reaches `time_ms`.
    void at(uint64_t time_ms, std::function<void()> action);
    // Moves the clock on by `ms`, running the actions due on the way.
    void advance(uint64_t ms);
    // Input at the pointer's place, delivered to the window under it (or to
    // the window holding the mouse capture); a window the pointer leaves is
    // told so first.
    void move_to(Point screen);
    void press(MouseButton button = MouseButton::Left, uint8_t clicks = 1);
    void release(MouseButton button = MouseButton::Left);
    // Fingers on a touch screen, each a pointer of its own: its landing, its
    // moves and its lift all go to the window it landed in, however many
    // others are down. They leave the mouse pointer where it is.
    void finger_down(int finger, Point screen);
    void finger_move(int finger, Point screen);
    void finger_up(int finger);
    // A key pressed and released in the active window.
    void key(Key key, bool shift = false, bool alt = false);
    void close_request(WindowId window);
    // Changes the screen size; a full-screen window follows it.
    void resize_screen(Size screen);
    // The window loses what it showed, as on a server that keeps no copy of
    // a covered window when what covered it goes away: its pixels turn black
    // and it is told to present itself again in full.
    void expose(WindowId id);

    // --- test doubles of system services ------------------------------------------
    // Where a window shown modally goes: a window of its own, as on Windows,
    // or inside its owner, as on Linux.
    bool modal_inside_owner = false;
    // Where the monitor that full-screen windows cover lies on the desktop:
    // not at its origin when another monitor lies left of it or above it.
    // Set before any window is shown.
    Point monitor_at;
    DoubleClickLimits double_click{500, 2};
    std::deque<ErrorBoxAnswer> error_box_answers;  // empty: OK
    std::vector<std::string> error_box_texts;      // "caption|text"
    std::map<std::string, std::string> environment;
    // A resource of that name replaced; an empty vector removes it.
    std::map<std::string, std::vector<uint8_t>> resource_overrides;

    struct SoundCall {
        enum class Kind { Play, Stop } kind;
        std::string path;
        bool wait = false;
        uint64_t time_ms = 0;
    };
    std::vector<SoundCall> sound_calls;

    // --- what a test inspects --------------------------------------------------------
    struct Window {
        WindowParams params;
        bool shown = false;
        bool fullscreen = false;
        Rect bounds;
        Bitmap frame;   // the frame buffer the window is composed into
        Bitmap pixels;  // what has been presented: the screen's copy
        std::vector<Rect> last_present;
        // Created after the application was named, so that a system with an
        // application-level window would have made it the owner.
        bool owned_by_application = false;
    };
    const Window& window(WindowId id) const { return windows_.at(id); }
    // The monitor as a person would see it: every shown window, latest shown on top.
    Bitmap screenshot() const;
    CursorShape cursor() const { return cursor_; }
    bool captured() const { return capture_ != 0; }
    WindowId active_window() const { return active_; }
    // The title given by set_application_title; nullopt until then.
    const std::optional<std::string>& application_title() const { return application_title_; }

    // --- Platform -------------------------------------------------------------------
    void set_application_title(const std::string& title) override { application_title_ = title; }
    uint64_t now_ms() override { return now_; }
    bool poll_event(Event& out) override;
    void wait_event(std::optional<uint64_t> deadline_ms) override;
    Size screen_size() override { return screen_; }
    int screen_dpi() override { return dpi_; }
    Point pointer_on_screen() override { return pointer_; }
    DoubleClickLimits double_click_limits() override { return double_click; }
    WindowId create_window(const WindowParams& params) override;
    void destroy_window(WindowId id) override;
    void show_fullscreen(WindowId id) override;
    void show_above(WindowId id, WindowId owner, Rect bounds) override;
    bool modal_windows_inside_owner() override { return modal_inside_owner; }
    void hide_window(WindowId id) override;
    Rect window_bounds(WindowId id) override { return windows_.at(id).bounds; }
    FrameBuffer frame_buffer(WindowId id) override;
    void present(WindowId id, std::span<const Rect> dirty) override;
    void set_cursor(CursorShape shape) override { cursor_ = shape; }
    void capture_mouse(WindowId id, bool on) override { capture_ = on ? id : 0; }
    // The overrides first, then the program's own resources.
    std::span<const uint8_t> find_resource(std::string_view name) override;
    // From `environment`, not the process's.
    std::optional<std::string> env(const char* name) override;
    bool play_wave_file(const std::string& path, bool wait) override;
    void stop_sound() override;
    ErrorBoxAnswer error_box(const std::string& caption, const std::string& text) override;
    [[noreturn]] void exit_process(int code) override;

private:
    // The window the mouse's input at `screen` goes to.
    WindowId window_at(Point screen) const;
    // The shown window on top at `screen`.
    WindowId shown_window_at(Point screen) const;
    void raise(WindowId id);
    void post_mouse(Event::Type type, MouseButton button, uint8_t clicks);
    // A pointer's event at `screen` for window `id`, in its client coordinates.
    void post_pointer(WindowId id, Event::Type type, Pointer pointer, Point screen, MouseButton button, uint8_t clicks);
    void run_due_actions();

    uint64_t now_ = 0;
    std::optional<std::string> application_title_;
    Size screen_;
    int dpi_;
    Point pointer_;
    CursorShape cursor_ = CursorShape::Arrow;
    WindowId capture_ = 0;
    WindowId active_ = 0;
    struct Finger {
        WindowId window = 0;  // the one it landed in
        Point at;
    };
    std::map<int, Finger> fingers_;
    WindowId next_id_ = 1;
    std::map<WindowId, Window> windows_;
    std::vector<WindowId> stacking_;  // bottom to top
    std::deque<Event> events_;
    std::multimap<uint64_t, std::function<void()>> actions_;
};

}  // namespace platform
