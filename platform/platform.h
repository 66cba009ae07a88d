// The one contract between the program and the machine it runs on.
//
// Everything above this header (widgets/, the game) reaches the operating
// system only through `platform::Platform`. A back-end (sdl/, win32/,
// headless/) implements it: it turns native input into `Event`s, shows the
// frame buffers the widget layer composes into, and offers a handful of services.
// It holds no widget or game logic. Plain structs and the interfaces a
// back-end implements (Platform, and the row sink and output file its
// services take); no OS or SDL type leaks through.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pixel_allocator.h"

namespace platform {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    int32_t right() const { return x + w; }
    int32_t bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// Pixels drawn into where they lie, owned by someone else: a window's frame
// buffer, or a Bitmap. Same pixel layout as Bitmap below; `stride` is the distance
// from one row to the next, in pixels.
struct Canvas {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t* row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    uint32_t at(int32_t x, int32_t y) const { return row(y)[x]; }
};

// Premultiplied-alpha pixels, one uint32_t each laid out as 0xAARRGGBB
// (B, G, R, A in memory on little-endian machines: the layout both a Windows
// DIB and SDL's ARGB8888 use, so presenting is a plain copy).
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels;  // width * height, row after row

    // For a bitmap whose every pixel is about to be written.
    struct Unset {};

    Bitmap() = default;
    Bitmap(int32_t w, int32_t h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
    Bitmap(int32_t w, int32_t h, Unset)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
    uint32_t* row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    uint32_t at(int32_t x, int32_t y) const { return row(y)[x]; }
    Canvas canvas() { return {pixels.data(), width, height, width}; }
};

// Takes a picture's rows as they are decoded, top to bottom, each written
// straight into storage the sink hands out; a picture drawn much smaller
// than it is stored then never needs its full size in memory.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Once, before the first row: the size the rows come at.
    virtual void begin(Size size) = 0;
    // Where the next row's `size.w` pixels are to be written.
    virtual uint32_t* next_row() = 0;
    // The row handed out last holds its pixels now.
    virtual void row_written() = 0;
};

// Hands a decoded picture to `sink` row by row.
inline void send_rows(const Bitmap& bitmap, RowSink& sink) {
    sink.begin({bitmap.width, bitmap.height});
    for (int32_t y = 0; y < bitmap.height; ++y) {
        std::copy_n(bitmap.row(y), bitmap.width, sink.next_row());
        sink.row_written();
    }
}

// A window's frame buffer as the back-end hands it out.
struct FrameBuffer {
    Canvas canvas;
    // The pixels are new (the first frame, or the window changed size): all
    // of them must be composed before anything is presented.
    bool fresh = false;
};

using WindowId = uint32_t;

enum class MouseButton : uint8_t { Left, Right, Middle };

enum class Key : uint8_t { Enter, Space, Tab, Escape, F4, Other };

enum class CursorShape : uint8_t { Arrow, Hand, IBeam };

// Which pointer an input event comes from: the mouse, or one finger on a
// touch screen (a pen counts as a finger). A finger is known by a number the
// back-end gives it, the same from its landing to its lift and shared
// meanwhile by no other finger on the screen.
struct Pointer {
    enum class Kind : uint8_t { Mouse, Finger };
    Kind kind = Kind::Mouse;
    int64_t finger = 0;  // for Kind::Finger
    static constexpr Pointer Mouse() { return {}; }
    static constexpr Pointer Finger(int64_t id) { return {Kind::Finger, id}; }
    bool is_finger() const { return kind == Kind::Finger; }
    friend bool operator==(const Pointer&, const Pointer&) = default;
};

// How near in time and place a press must follow another to make a double
// click, by the system's settings: within `time_ms`, and no more than
// `distance` pixels away in either direction.
struct DoubleClickLimits {
    uint32_t time_ms = 500;
    int32_t distance = 2;
};

struct Event {
    enum class Type : uint8_t {
        // A pointer's events, `pointer` saying whose; `pos` in the window's
        // client coordinates.
        MouseMove,        // the pointer moved
        MouseDown,        // `button`, `clicks` (2 for the second press of a double-click);
                          // a finger lands as the left button, clicks 1
        MouseUp,          // `button`; a finger lifts as the left button
        MouseLeftWindow,  // the mouse left the window
        KeyDown,          // `key`, `shift`, `alt`
        KeyUp,
        CloseRequest,  // the system's close command (Alt+F4, the task bar's close)
        Resized,       // the client area now measures `size`
        Moved,         // the client area's top-left corner is now at `pos` on the screen
        Exposed,       // the window must be presented again in full
    };
    Type type = Type::MouseMove;
    WindowId window = 0;
    Point pos;
    MouseButton button = MouseButton::Left;
    uint8_t clicks = 1;
    Key key = Key::Other;
    bool shift = false;
    bool alt = false;
    // Every finger on the screen is a pointer of its own: its landing, its
    // moves and its lift, all sent to the window it landed in. The mouse
    // events a system makes of a finger for programs that know nothing of
    // touch are not passed on.
    Pointer pointer;
    // When the system took a pointer's event, on now_ms()'s clock: events
    // can wait in the queue while the program is busy.
    uint64_t time_ms = 0;
    Size size;
};

struct WindowParams {
    std::string title;  // UTF-8
    Size client_size;   // size before the window is shown
    bool borderless = true;
    bool fullscreen = false;  // to be shown over its monitor (a back-end may make it that size at once)
};

enum class ErrorBoxAnswer : uint8_t { Ok, Abort };

// A file opened for writing by `create_file`. Closing happens in the destructor.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes as much of `data` as it can and returns how many bytes went out.
    virtual size_t write(std::span<const uint8_t> data) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- the application as a whole --------------------------------------------
    // Names the program as a whole; called before any window is created.
    // Where the system lists running programs by name (a task bar, the window
    // switcher, a sound mixer) this title shows, not a window's caption. A
    // back-end whose system gives that place to an application-level window
    // (Windows: the task bar button) makes one with this title, and it owns
    // the windows created after the call; the system's close command given
    // to it arrives as the CloseRequest of the first of those windows.
    virtual void set_application_title(const std::string& title) = 0;

    // --- time and waiting ---------------------------------------------------
    // Milliseconds on a monotonic clock.
    virtual uint64_t now_ms() = 0;
    // Takes the next pending event, if any, without blocking.
    virtual bool poll_event(Event& out) = 0;
    // Blocks until an event is pending or the clock reaches `deadline_ms`
    // (no deadline: until an event arrives). Never spins.
    virtual void wait_event(std::optional<uint64_t> deadline_ms) = 0;

    // --- screen -------------------------------------------------------------
    // The size of the monitor a full-screen window covers.
    virtual Size screen_size() = 0;
    // Pixels per inch of the screen, or 0 when the system reports none.
    virtual int screen_dpi() = 0;
    // The mouse pointer's place, as the mouse left it: where a system moves
    // its pointer to a finger too, a finger's touch does not change it.
    virtual Point pointer_on_screen() = 0;
    virtual DoubleClickLimits double_click_limits() = 0;

    // --- windows ------------------------------------------------------------
    // Creates a native window, hidden.
    virtual WindowId create_window(const WindowParams& params) = 0;
    virtual void destroy_window(WindowId id) = 0;
    // Shows the window over its whole monitor (the primary one where there
    // are several), task bar included.
    virtual void show_fullscreen(WindowId id) = 0;
    // Shows the window at `bounds` (screen coordinates) above `owner`, active.
    virtual void show_above(WindowId id, WindowId owner, Rect bounds) = 0;
    // Where a window shown modally over the full-screen main window goes.
    // False: a window of its own (show_above). True: inside the main window,
    // over its scene; the widget layer then composes it into the main
    // window's frame and hands it the main window's input, and no second
    // window is ever made for it. Answered true where the desktops' window
    // managers each treat a second window over a full-screen one their own
    // way (taking the full-screen state, raising panels, listing it in task
    // bars, withholding the keyboard).
    virtual bool modal_windows_inside_owner() = 0;
    virtual void hide_window(WindowId id) = 0;
    // Screen position and size of the window's client area.
    virtual Rect window_bounds(WindowId id) = 0;
    // The window's frame buffer, at the size its client area has now. The
    // widget layer composes straight into it, so a frame is never copied
    // whole on its way to the screen. Valid until the next call for the
    // same window.
    virtual FrameBuffer frame_buffer(WindowId id) = 0;
    // Puts the listed rectangles of the frame buffer on the screen.
    virtual void present(WindowId id, std::span<const Rect> dirty) = 0;
    virtual void set_cursor(CursorShape shape) = 0;
    // While captured, the window receives the mouse wherever the pointer is.
    // Asked for mouse presses only: a finger's events belong to the window
    // it landed in until it lifts, and a capture must not come between the
    // window and the rest of them.
    virtual void capture_mouse(WindowId id, bool on) = 0;

    // --- program resources --------------------------------------------------
    // The bytes of the resource of that name carried inside the program; an
    // empty span when there is none. The bytes live as long as the process.
    virtual std::span<const uint8_t> find_resource(std::string_view name) = 0;
    // The stored size of a PNG or JPEG, read from its header alone; throws
    // std::runtime_error when the data is neither.
    virtual Size image_size(std::span<const uint8_t> encoded) = 0;
    // Decodes a PNG or JPEG into premultiplied pixels, handing the rows to
    // `sink` as they come; throws std::runtime_error. Where the format can be
    // decoded at a reduced size (JPEG, in eighths), gives the smallest such
    // size that still covers `at_least` in both directions, so a picture
    // drawn smaller than it is stored is not decoded in full. {0, 0} asks
    // for the full size; a back-end may always give it. A back-end whose
    // decoder gives whole pictures only may decode in full and send the
    // rows then.
    virtual void decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink) = 0;

    // --- the processor's other cores ----------------------------------------
    // Runs every job once and returns when all have ended, several at a time
    // where the back-end can. A job may decode pictures and compute, and
    // call nothing else of the platform. When a job throws, jobs not yet
    // begun may be left out, and the first exception is thrown here once no
    // job is running any more.
    virtual void run_jobs(std::span<const std::function<void()>> jobs) = 0;

    // --- environment and files ----------------------------------------------
    // Value of an environment variable (UTF-8); nullopt when it is not set.
    virtual std::optional<std::string> env(const char* name) = 0;
    // Creates or empties the file at `path` (UTF-8) for writing, exclusively.
    // On failure returns null and puts the system's text for the error in `error`.
    virtual std::unique_ptr<OutputFile> create_file(const std::string& path, std::string& error) = 0;
    // True when `path` names an existing file that is not a folder.
    virtual bool file_exists(const std::string& path) = 0;
    // The folder temporary files go into, ending in the system's separator
    // so that a file name can follow it: TEMP, else TMP (platform/temp_folder.h
    // has the rule). When neither names one: empty on Windows (a bare file
    // name then lands in the current folder); on POSIX systems, where the
    // current folder may be anything, TMPDIR when absolute, else a folder
    // of the user's own, never the shared /tmp (PosixServices).
    virtual std::string temp_folder() = 0;

    // --- sound ----------------------------------------------------------------
    // Plays the WAVE file at `path` once, cutting off whatever this program
    // still plays. With `wait` the call returns when the sound has ended.
    // Returns false, silently, when the file cannot be played.
    virtual bool play_wave_file(const std::string& path, bool wait) = 0;
    virtual void stop_sound() = 0;

    // --- the error box and the way out ----------------------------------------
    // The system's modal error box with buttons OK (default) and Abort.
    virtual ErrorBoxAnswer error_box(const std::string& caption, const std::string& text) = 0;
    [[noreturn]] virtual void exit_process(int code) = 0;
};

// The program itself: everything between process start and its end. Each
// back-end's process entry creates its Platform and returns this result as
// the exit code.
int program_main(Platform& platform);

}  // namespace platform
