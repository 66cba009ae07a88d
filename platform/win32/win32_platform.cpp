// See win32_platform.h for what this back-end implements and its limits.
#include "platform/win32/win32_platform.h"

#include <mmsystem.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/temp_folder.h"
#include "platform/win32/picture_header.h"
#include "platform/win32/utf16.h"
#include "platform/win32/wic_image_decoder.h"
#include "platform/win32/win32_error_box.h"
#include "platform/win32/win32_event_translation.h"
#include "platform/win32/win32_files.h"
#include "platform/event_time.h"
#include "platform/win32/win32_touch_gestures.h"
#include "platform/win32/win32_touch_input.h"
#include "platform/win32/win32_window_object.h"

namespace platform {

namespace {

constexpr wchar_t window_class_name[] = L"KramplikiWindow";

// The outer rectangle of a window whose client area is to cover `client`.
// A borderless popup has no frame, so both are the same there.
RECT outer_rect(HWND hwnd, RECT client) {
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    return client;
}

RECT to_rect(Rect r) { return {r.x, r.y, r.right(), r.bottom()}; }

// The whole rectangle of a monitor, not its work area: a full-screen window
// covers the task bar.
RECT monitor_rect(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return info.rcMonitor;
}

RECT primary_monitor_rect() { return monitor_rect(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

// The monitor the window stands on, or the nearest one.
RECT window_monitor_rect(HWND hwnd) { return monitor_rect(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)); }

// Placed while still hidden, so that it never shows for a moment where it was.
void place_window(HWND hwnd, RECT client) {
    const RECT outer = outer_rect(hwnd, client);
    SetWindowPos(hwnd, HWND_TOP, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, 0);
}

}  // namespace

Win32Platform::Win32Platform()
    : instance_(GetModuleHandleW(nullptr)),
      cursor_(LoadCursorW(nullptr, IDC_ARROW)),
      icons_(load_program_icons(instance_)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Double clicks are told apart by the system, with its own timing. A
    // window that changes size is painted whole again from the last frame:
    // under Wine a frame presented while the X window still had its old size
    // keeps only the part that fitted, and the rest would stay blank.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = window_object_procedure<NativeWindow, &NativeWindow::hwnd, &NativeWindow::handle_message>;
    wc.hInstance = instance_;
    wc.hIcon = icons_.large_icon;
    wc.hIconSm = icons_.small_icon;
    // No class cursor and no background brush: the cursor is set at every
    // WM_SETCURSOR and every pixel of the client area is ours.
    wc.lpszClassName = window_class_name;
    window_class_ = RegisterClassExW(&wc);
    if (!window_class_) {
        throw std::runtime_error("cannot register the window class: " + system_error_text(GetLastError()));
    }
}

Win32Platform::~Win32Platform() {
    hide_all_windows();
    stop_sound();
    while (!windows_.empty()) {
        destroy_window(windows_.begin()->first);
    }
    application_window_.reset();
    UnregisterClassW(window_class_name, instance_);
}

// --- the application as a whole ---------------------------------------------------

void Win32Platform::set_application_title(const std::string& title) {
    if (application_window_) {
        application_window_->set_title(title);
        return;
    }
    application_window_ = std::make_unique<ApplicationWindow>(instance_, icons_, title, [this] {
        if (first_owned_window_ != 0) {
            Event close;
            close.type = Event::Type::CloseRequest;
            close.window = first_owned_window_;
            queue(close);
        }
    });
}

// --- time and waiting ---------------------------------------------------------

uint64_t Win32Platform::now_ms() { return GetTickCount64(); }

void Win32Platform::queue(const Event& event) {
    // A size or a place is a state, not a step: only the newest one still
    // waiting counts. The window's size at its creation would otherwise
    // arrive after it had been shown at its real size and lay it out twice.
    if (event.type == Event::Type::Resized || event.type == Event::Type::Moved) {
        std::erase_if(events_, [&](const Event& e) { return e.type == event.type && e.window == event.window; });
    }
    events_.push_back(event);
}

void Win32Platform::pump_messages() {
    // No TranslateMessage: nothing is typed anywhere, and the character
    // messages it would make only lead to beeps for Alt+letter. Alt+F4
    // needs none: DefWindowProc turns the key itself into the close command.
    MSG msg;
    while (events_.empty() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

bool Win32Platform::poll_event(Event& out) {
    pump_messages();
    if (events_.empty()) {
        return false;
    }
    out = events_.front();
    events_.pop_front();
    return true;
}

void Win32Platform::wait_event(std::optional<uint64_t> deadline_ms) {
    for (;;) {
        // Messages that mean nothing to the program (or only repaint from
        // the surface) are handled here and the wait goes on.
        pump_messages();
        if (!events_.empty()) {
            return;
        }
        DWORD timeout = INFINITE;
        if (deadline_ms) {
            const uint64_t now = now_ms();
            if (now >= *deadline_ms) {
                return;
            }
            timeout = static_cast<DWORD>(std::min<uint64_t>(*deadline_ms - now, INFINITE - 1));
        }
        // MWMO_INPUTAVAILABLE: also wake for input that is already queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// --- screen -------------------------------------------------------------------

Size Win32Platform::screen_size() {
    const RECT r = primary_monitor_rect();
    return {r.right - r.left, r.bottom - r.top};
}

int Win32Platform::screen_dpi() {
    const HDC screen = GetDC(nullptr);
    if (!screen) {
        return 0;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

DoubleClickLimits Win32Platform::double_click_limits() {
    // The rectangle a second click must fall in is centred on the first.
    const int distance = std::max(GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)) / 2;
    return {GetDoubleClickTime(), distance};
}

void Win32Platform::remember_mouse(const NativeWindow& window, const Event& event) {
    using Type = Event::Type;
    if (event.type != Type::MouseMove && event.type != Type::MouseDown && event.type != Type::MouseUp) {
        return;
    }
    if (event.pointer.is_finger()) {
        cursor_at_a_finger_ = true;
        return;
    }
    POINT p{event.pos.x, event.pos.y};
    ClientToScreen(window.hwnd, &p);
    mouse_at_ = Point{p.x, p.y};
    cursor_at_a_finger_ = false;
}

Point Win32Platform::pointer_on_screen() {
    if (cursor_at_a_finger_ && mouse_at_) {
        return *mouse_at_;
    }
    POINT p{};
    if (!GetCursorPos(&p)) {
        // No cursor to ask about (a locked or secure desktop): where the
        // pointer was at the last message will do.
        const DWORD at = GetMessagePos();
        return {static_cast<int16_t>(LOWORD(at)), static_cast<int16_t>(HIWORD(at))};
    }
    return {p.x, p.y};
}

// --- windows ------------------------------------------------------------------

Win32Platform::NativeWindow* Win32Platform::find_window(WindowId id) const {
    // A window the system has already destroyed (an owned one, with its
    // owner) is none: its handle must reach no call, least of all GetDC,
    // which would hand out the whole screen for a null one.
    const auto it = windows_.find(id);
    return it == windows_.end() || !it->second->hwnd ? nullptr : it->second.get();
}

HWND Win32Platform::native_window(WindowId id) const {
    const NativeWindow* window = find_window(id);
    return window ? window->hwnd : nullptr;
}

WindowId Win32Platform::create_window(const WindowParams& params) {
    auto window = std::make_unique<NativeWindow>();
    window->platform = this;
    window->id = next_id_;
    const DWORD style = params.borderless ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, std::max(params.client_size.w, 1), std::max(params.client_size.h, 1)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    // Made hidden at the screen's origin; it gets its real place when shown.
    // Owned by the application window, so the task bar shows that one's
    // button and title instead of one for this window.
    const HWND owner = application_window_ ? application_window_->handle() : nullptr;
    const HWND hwnd =
        CreateWindowExW(0, window_class_name, to_utf16(params.title).c_str(), style, 0, 0, outer.right - outer.left,
                        outer.bottom - outer.top, owner, nullptr, instance_, window.get());
    if (!hwnd) {
        throw std::runtime_error("cannot create the window \"" + params.title +
                                 "\": " + system_error_text(GetLastError()));
    }
    turn_off_touch_gestures(hwnd, params.fullscreen);
    register_for_touch_messages(hwnd);
    windows_[next_id_] = std::move(window);
    if (owner && first_owned_window_ == 0) {
        first_owned_window_ = next_id_;
    }
    return next_id_++;
}

void Win32Platform::destroy_window(WindowId id) {
    if (const NativeWindow* window = find_window(id)) {
        // Off the screen before anything of it is torn down.
        ShowWindow(window->hwnd, SW_HIDE);
        DestroyWindow(window->hwnd);
    }
    windows_.erase(id);
}

void Win32Platform::hide_all_windows() {
    for (const auto& [id, window] : windows_) {
        if (window->hwnd) {
            ShowWindow(window->hwnd, SW_HIDE);
        }
    }
}

void Win32Platform::show_fullscreen(WindowId id) {
    NativeWindow* window = find_window(id);
    if (!window) {
        return;
    }
    // Made at the screen's origin, so on the primary monitor: covered whole.
    place_window(window->hwnd, window_monitor_rect(window->hwnd));
    window->fullscreen = true;
    show_application_window();
    ShowWindow(window->hwnd, SW_SHOW);
    SetForegroundWindow(window->hwnd);
}

void Win32Platform::show_above(WindowId id, WindowId owner, Rect bounds) {
    NativeWindow* window = find_window(id);
    if (!window) {
        return;
    }
    // An owned window always stays above its owner, leaves the task bar to
    // it and goes when it goes.
    const NativeWindow* owner_window = find_window(owner);
    SetWindowLongPtrW(window->hwnd, GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(owner_window ? owner_window->hwnd : nullptr));
    // The window above takes the mouse. A capture still held from the press
    // that brought it up would keep every click on the owner; Windows ends
    // it the same way when a modal dialog disables its owner.
    if (const HWND captured = GetCapture(); captured && captured != window->hwnd) {
        ReleaseCapture();
    }
    place_window(window->hwnd, to_rect(bounds));
    show_application_window();
    ShowWindow(window->hwnd, SW_SHOW);
    SetForegroundWindow(window->hwnd);
    SetFocus(window->hwnd);
}

void Win32Platform::show_application_window() {
    if (application_window_) {
        application_window_->show();
    }
}

void Win32Platform::hide_window(WindowId id) {
    NativeWindow* window = find_window(id);
    if (!window) {
        return;
    }
    const bool was_active = GetActiveWindow() == window->hwnd;
    ShowWindow(window->hwnd, SW_HIDE);
    // The keyboard goes back to the window this one stood above, rather
    // than to whatever the system picks next.
    if (const HWND owner = GetWindow(window->hwnd, GW_OWNER); was_active && owner) {
        SetForegroundWindow(owner);
    }
}

Rect Win32Platform::window_bounds(WindowId id) {
    const NativeWindow* window = find_window(id);
    RECT client{};
    if (!window || !GetClientRect(window->hwnd, &client)) {
        return {};
    }
    POINT origin{0, 0};
    ClientToScreen(window->hwnd, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
}

FrameBuffer Win32Platform::frame_buffer(WindowId id) {
    NativeWindow* window = find_window(id);
    RECT client{};
    if (!window || !GetClientRect(window->hwnd, &client)) {
        return {};
    }
    return window->surface.acquire(client.right, client.bottom);
}

void Win32Platform::present(WindowId id, std::span<const Rect> dirty) {
    NativeWindow* window = find_window(id);
    if (!window) {
        return;
    }
    const HDC dc = GetDC(window->hwnd);
    if (!dc) {
        return;  // the surface holds the frame; the next WM_PAINT shows it
    }
    window->surface.present(dc, dirty);
    ReleaseDC(window->hwnd, dc);
}

void Win32Platform::set_cursor(CursorShape shape) {
    static const LPCWSTR system_cursor[] = {IDC_ARROW, IDC_HAND, IDC_IBEAM};
    // Shared system cursors: loaded once by the system, never freed.
    cursor_ = LoadCursorW(nullptr, system_cursor[static_cast<size_t>(shape)]);
    SetCursor(cursor_);
}

void Win32Platform::capture_mouse(WindowId id, bool on) {
    const NativeWindow* window = find_window(id);
    if (!window) {
        return;
    }
    if (on) {
        SetCapture(window->hwnd);
    } else if (GetCapture() == window->hwnd) {
        ReleaseCapture();
    }
}

// --- the window procedure -------------------------------------------------------

LRESULT Win32Platform::handle_message(NativeWindow& window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: paint(window); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel; erasing first would only flicker
    case WM_SETCURSOR:
        // In the client area the shape is ours; the system would put the
        // class cursor (none) back at every move.
        if (LOWORD(lparam) == HTCLIENT) {
            SetCursor(cursor_);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        // The system tells of the pointer leaving only when asked, once per ask.
        if (!window.tracking_leave) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = window.hwnd;
            window.tracking_leave = TrackMouseEvent(&track) != FALSE;
        }
        break;
    case WM_DISPLAYCHANGE:
        // A new resolution or another arrangement of monitors: the
        // full-screen window covers its monitor again, and the WM_SIZE and
        // WM_MOVE that follow lay the scene out for it.
        if (window.fullscreen) {
            place_window(window.hwnd, window_monitor_rect(window.hwnd));
        }
        break;
    case wm_tablet_query_system_gesture_status: return touch_gestures_off;
    case wm_touch: take_touch_contacts(window, wparam, lparam); return 0;
    case WM_DESTROY: forget_touch_gestures(window.hwnd); break;
    case WM_MOUSELEAVE: {
        window.tracking_leave = false;
        Event left;
        left.type = Event::Type::MouseLeftWindow;
        left.window = window.id;
        queue(left);
        return 0;
    }
    default: break;
    }
    // The extra information belongs to the message last taken from the
    // queue: this one, for the mouse messages, which are never sent.
    if (std::optional<Event> ev =
            translate_message(window.id, message, wparam, lparam, GetMessageExtraInfo(), window.touch_messages)) {
        ev->time_ms = widen_event_time(static_cast<uint32_t>(GetMessageTime()), now_ms());
        remember_mouse(window, *ev);
        queue(*ev);
        // The program decides what a close means; the window stays. System
        // keys still go to DefWindowProc, which makes Alt+F4 a close.
        if (message != WM_SYSKEYDOWN && message != WM_SYSKEYUP) {
            return 0;
        }
    }
    return DefWindowProcW(window.hwnd, message, wparam, lparam);
}

void Win32Platform::take_touch_contacts(NativeWindow& window, WPARAM wparam, LPARAM lparam) {
    const std::vector<TouchContact> contacts = read_touch_contacts(wparam, lparam);
    if (contacts.empty()) {
        return;
    }
    window.touch_messages = true;
    const uint64_t time = widen_event_time(static_cast<uint32_t>(GetMessageTime()), now_ms());
    for (const TouchContact& contact : contacts) {
        // Hundredths of a pixel, cut as the system's TOUCH_COORD_TO_PIXEL does.
        POINT at{contact.x / 100, contact.y / 100};
        ScreenToClient(window.hwnd, &at);
        if (std::optional<Event> ev = translate_touch_contact(window.id, contact, {at.x, at.y})) {
            ev->time_ms = time;
            remember_mouse(window, *ev);
            queue(*ev);
        }
    }
}

void Win32Platform::paint(NativeWindow& window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window.hwnd, &ps);
    // Repainted from the last presented frame at once, even while the
    // program waits in a modal loop of the system's (the error box). What
    // the surface cannot cover is left to the program to present anew.
    if (dc && !IsRectEmpty(&ps.rcPaint) && !window.surface.draw(dc, ps.rcPaint)) {
        Event exposed;
        exposed.type = Event::Type::Exposed;
        exposed.window = window.id;
        queue(exposed);
    }
    EndPaint(window.hwnd, &ps);
}

// --- program resources --------------------------------------------------------

std::span<const uint8_t> Win32Platform::find_resource(std::string_view name) {
    // Resources of a module stay mapped as long as the module, here the
    // process itself.
    const HRSRC info = FindResourceW(nullptr, to_utf16(name).c_str(), RT_RCDATA);
    const HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        return {};
    }
    return {static_cast<const uint8_t*>(bytes), SizeofResource(nullptr, info)};
}

Size Win32Platform::image_size(std::span<const uint8_t> encoded) { return picture_header_size(encoded); }

// WIC hands out whole pictures.
void Win32Platform::decode_image_rows(std::span<const uint8_t> encoded, Size, RowSink& sink) {
    send_rows(decode_with_wic(encoded), sink);
}

// One after another, on this thread: the jobs decode pictures through WIC,
// whose factory belongs to this thread's single-threaded COM apartment, and
// the toolchain's threads (the win32 model) offer no std::thread.
void Win32Platform::run_jobs(std::span<const std::function<void()>> jobs) {
    for (const std::function<void()>& job : jobs) {
        job();
    }
}

// --- environment and files ----------------------------------------------------

std::optional<std::string> Win32Platform::env(const char* name) {
    const std::wstring wide_name = to_utf16(name);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        // A variable set to nothing also gives 0, without an error of its own.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>(std::string());
        }
        if (length < value.size()) {
            value.resize(length);
            return to_utf8(value);
        }
        value.resize(length);  // too small: `length` is the size needed, terminator included
    }
}

std::unique_ptr<OutputFile> Win32Platform::create_file(const std::string& path, std::string& error) {
    return create_win32_file(path, error);
}

bool Win32Platform::file_exists(const std::string& path) { return win32_file_exists(path); }

// With neither TEMP nor TMP set: empty, so that the file lands in the
// current folder, as a bare file name does on Windows.
std::string Win32Platform::temp_folder() {
    return as_folder(first_named_folder(*this, {"TEMP", "TMP"}).value_or(""), '\\');
}

// --- sound ----------------------------------------------------------------------

bool Win32Platform::play_wave_file(const std::string& path, bool wait) {
    // SND_NODEFAULT: a file that cannot be played stays silent instead of
    // giving the system's default sound. A new sound cuts off the last one.
    const DWORD style = SND_FILENAME | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC);
    return PlaySoundW(to_utf16(path).c_str(), nullptr, style) != FALSE;
}

void Win32Platform::stop_sound() { PlaySoundW(nullptr, nullptr, 0); }

// --- the error box and the way out ----------------------------------------------

ErrorBoxAnswer Win32Platform::error_box(const std::string& caption, const std::string& text) {
    // Modal to whichever of our windows is in front, never to another
    // program's. When none of ours is (no window manager hands the focus
    // back, or it went elsewhere), the one made last among those shown: a
    // window shown above another is always made after it.
    HWND owner = nullptr;
    const HWND foreground = GetForegroundWindow();
    for (const auto& [id, window] : windows_) {
        if (window->hwnd == foreground) {
            owner = foreground;
            break;
        }
        if (IsWindowVisible(window->hwnd)) {
            owner = window->hwnd;
        }
    }
    const ErrorBoxAnswer answer = show_win32_error_box(owner, caption, text);
    // The keyboard goes back to the owner, which the box had disabled.
    if (owner && IsWindow(owner)) {
        SetForegroundWindow(owner);
    }
    return answer;
}

void Win32Platform::exit_process(int code) {
    // The child sees the game end at once, whatever the rest of the way out costs.
    hide_all_windows();
    stop_sound();
    ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
