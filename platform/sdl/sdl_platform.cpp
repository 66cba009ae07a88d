// See sdl_platform.h for what this back-end implements and its limits.
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/decode/image_decoder.h"
#include "platform/embedded/embedded_resources.h"
#include "platform/sdl/sdl_x11_density.h"
#include "platform/event_time.h"
#include "platform/sdl/sdl_error_box.h"
#include "platform/sdl/sdl_event_translation.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_wayland_screen.h"
#include "platform/sdl/sdl_x11_screen.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/x11/x11_errors.h"

namespace platform {

namespace {

constexpr int screen_display = 0;

// How long after a window's size changed under X11 it is presented whole
// once more. mutter's compositor, taking up the window's new pixmap, kept
// only the first strips of the frame presented for the new size (Xlib sends
// a large picture in strips of some 34 rows) and showed the old frame's
// pixels below them until something else was drawn there; a frame presented
// a fifth of a second later was shown whole, every time.
constexpr uint64_t kPresentAgainAfterResizeMs = 200;

// SDL's bounds of the screen: on Wayland in the compositor's logical units.
SDL_Rect display_bounds() {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(screen_display, &r) != 0) {
        return {};
    }
    return r;
}

// Where a full-screen window belongs: on X11 the primary monitor, which
// `window` (any window of ours) reaches the monitor list through; elsewhere,
// and before there is a window, SDL's first display.
Rect fullscreen_area(SDL_Window* window) {
    if (const std::optional<X11Monitors> monitors = x11_monitors(window)) {
        return monitors->primary;
    }
    const SDL_Rect r = display_bounds();
    if (const std::optional<SDL_Point> pixels = wayland_output_pixels(screen_display)) {
        return {r.x, r.y, pixels->x, pixels->y};
    }
    return {r.x, r.y, r.w, r.h};
}

// True when the window lies over all of every display there is.
bool covers_every_display(SDL_Window* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    const SDL_Rect bounds{x, y, w, h};
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect display{};
        SDL_Rect covered{};
        if (SDL_GetDisplayBounds(i, &display) != 0 || !SDL_IntersectRect(&display, &bounds, &covered) ||
            !SDL_RectEquals(&covered, &display)) {
            return false;
        }
    }
    return displays > 0;
}

// Moves and sizes the window to `area`, asking only for what differs.
void fit_window(SDL_Window* window, Rect area) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // A Wayland compositor places and sizes a full-screen window itself;
    // the mode it is shown at gives it the output's own pixels.
    if ((x == area.x && y == area.y && w == area.w && h == area.h) || wayland_output_pixels(screen_display)) {
        return;
    }
    // With no window manager on X11 the window is fitted through Xlib: SDL 3
    // (under sdl2-compat) takes the full-screen state the game marks for a
    // window manager as one of its own, and then moves and sizes nothing.
    if (fit_x11_window_without_manager(window, area)) {
        return;
    }
    if (x != area.x || y != area.y) {
        SDL_SetWindowPosition(window, area.x, area.y);
    }
    if (w != area.w || h != area.h) {
        SDL_SetWindowSize(window, std::max(area.w, 1), std::max(area.h, 1));
    }
}

}  // namespace

SdlPlatform::SdlPlatform() {
    // The program decides itself when its main window closes (a close request
    // is an event like any other), so SDL must not add a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The full-screen window must stay up while the error box has the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that activates a window is a real click for the child, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL grabs the pointer at every press of the mouse of its own accord.
    // On X11 a grab taken while fingers are down swallows the rest of their
    // touches, their lifts included: a parent's click left the child's bug
    // on a finger that was gone, and kept every finger and the mouse out
    // after. The widget layer asks for a capture where it wants one.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Start-up work the game has no use for. No text is ever typed, so
    // Xlib's compose table, slow to build, may as well be empty; and
    // with no session bus to talk to, libdbus would first try to start one
    // through dbus-launch, which fails slowly. The table is emptied only
    // where SDL starts on X11, its first choice while an X display is named
    // and no other driver is asked for: xkbcommon, which reads keys on
    // Wayland, cannot read /dev/null as a compose table and says so, and it
    // may read the table before SDL_Init returns (seen under sway).
    const char* own_compose = std::getenv("XCOMPOSEFILE");
    const std::optional<std::string> compose_file =
        own_compose ? std::optional<std::string>(own_compose) : std::nullopt;
    const char* asked_driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool compose_emptied =
        std::getenv("DISPLAY") != nullptr && (asked_driver == nullptr || SDL_strcasecmp(asked_driver, "x11") == 0);
    if (std::getenv("DISPLAY") != nullptr && asked_driver == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    }
    if (compose_emptied) {
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The window's class (the instance of WM_CLASS on X11, which the
    // back-end sets itself, and the app id on Wayland) is the application id
    // that names the desktop entry, so that docks and task bars match the
    // running window to the entry's name and icon. SDL reads it from the
    // environment when it makes a window; one set from outside wins.
    setenv("SDL_VIDEO_X11_WMCLASS", KRAMPLIKI_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", KRAMPLIKI_APP_ID, 0);
    // Before SDL starts: SDL keeps the handler it finds and puts it back when
    // it shuts down, which is when a late X error shows up.
    keep_x11_errors_from_ending_the_program();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // nobody can see would only use the processor.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        throw std::runtime_error("cannot start the display: no display found");
    }
    // On X11 the window surface stays a plain shared-memory image (when the
    // program does not present through Xlib itself). Otherwise SDL backs it
    // with an OpenGL renderer, which costs start-up time and makes SDL
    // re-create the native window at its first present, losing the place it
    // was given. Elsewhere (Wayland) a renderer is the only window surface
    // SDL has. SDL reads the hint when it makes the first surface.
    if (driver && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (compose_emptied && compose_file) {
        // SDL fell back from X11: xkbcommon gets the table it would have had.
        setenv("XCOMPOSEFILE", compose_file->c_str(), 1);
    } else if (compose_emptied) {
        unsetenv("XCOMPOSEFILE");
    }
    // No text is typed anywhere; without this SDL feeds an input method.
    SDL_StopTextInput();
    sound_.wake_loop_with([this] { x11_wait_.wake(); });
}

SdlPlatform::~SdlPlatform() { shut_down(); }

void SdlPlatform::set_application_title(const std::string& title) {
    // Where the desktop lists programs rather than windows: the sound
    // server's list of what is playing, the programs keeping the screen
    // saver off. The menu and the dock take the name from the desktop
    // entry, which the window's class leads them to.
    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    application_title_ = title;
}

void SdlPlatform::answer_second_starts(DesktopClaim claim) {
    claim_ = std::move(claim);
    forward_event_type_ = SDL_RegisterEvents(1);
    claim_.answer([this](const ForwardRequest& request) {
        {
            const std::lock_guard lock(forward_lock_);
            forward_request_ = request;
        }
        SDL_Event wake{};
        wake.type = forward_event_type_;
        SDL_PushEvent(&wake);
        x11_wait_.wake();
    });
}

void SdlPlatform::bring_forward() {
    std::optional<ForwardRequest> request;
    {
        const std::lock_guard lock(forward_lock_);
        request.swap(forward_request_);
    }
    SDL_Window* window = find_window(main_window_);
    // A game whose window is not up yet comes up in front anyway. A window
    // the user minimised is one the program still shows: the window manager
    // restores it as it activates it.
    if (!request || !window || !shown_.contains(main_window_)) {
        return;
    }
    if (bring_x11_window_forward(window, startup_id_time(request->startup_id))) {
        complete_x11_startup(window, request->startup_id);
    } else {
        // Wayland: SDL asks the compositor through xdg-activation.
        SDL_RaiseWindow(window);
    }
}

void SdlPlatform::shut_down() {
    // No second start is answered by a back-end on its way out.
    claim_.stop_answering();
    // Off the screen first: a child sees the game end at once, whatever
    // the tear-down below costs.
    for (const auto& [id, window] : windows_) {
        withdraw_x11_window(window);
    }
    sound_.close();
    for (SDL_Cursor*& c : cursors_) {
        if (c) {
            SDL_FreeCursor(c);
            c = nullptr;
        }
    }
    icon_.reset();
    frames_.clear();
    // Nothing of the sound's runs on while SDL tears down.
    sound_.settle();
    for (const auto& [id, window] : windows_) {
        SDL_DestroyWindow(window);
    }
    windows_.clear();
    x11_wait_.stop_waking_on_signals();
    SDL_Quit();
}

// --- time and waiting ---------------------------------------------------------

uint64_t SdlPlatform::now_ms() { return SDL_GetTicks64(); }

bool SdlPlatform::poll_event(Event& out) {
    sound_.poll();
    for (const auto& [id, area] : quiet_present_.take_due(now_ms())) {
        if (SDL_Window* window = find_window(id)) {
            // A surface SDL replaced meanwhile brings a repaint of its own.
            frames_[id].present(window, std::span(&area, 1));
        }
    }
    if (present_again_ && now_ms() >= present_again_->second) {
        Event exposed;
        exposed.type = Event::Type::Exposed;
        exposed.window = present_again_->first;
        present_again_.reset();
        pending_.push_back(exposed);
    }
    // sdl2-compat turns system events off whenever a subsystem starts, the
    // sound's audio at each opening among them: asked again, and a change
    // missed meanwhile is caught up with.
    if (screen_watch_.listen_again()) {
        refit_fullscreen_windows();
    }
    if (!pending_.empty()) {
        note_resize(pending_.front());
        out = pending_.front();
        pending_.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_AUDIODEVICEREMOVED && !e.adevice.iscapture) {
            sound_.device_removed(e.adevice.which, e.adevice.timestamp);
            continue;
        }
        // The sound's device opened after the check above: its sound starts now.
        if (SdlSound::is_wake(e)) {
            sound_.poll();
            continue;
        }
        if (forward_event_type_ != 0 && e.type == forward_event_type_) {
            bring_forward();
            continue;
        }
        if (screen_watch_.is_screen_change(e)) {
            refit_fullscreen_windows();
            continue;
        }
        std::optional<Event> ev = translate_sdl_event(e, main_window_, [this](WindowId id) {
            Size size;
            if (SDL_Window* window = find_window(id)) {
                SDL_GetWindowSize(window, &size.w, &size.h);
            }
            return size;
        });
        if (!ev || !find_window(ev->window)) {
            continue;
        }
        if (const std::optional<Event> close = close_request_for(*ev)) {
            pending_.push_back(*close);
        }
        if (ev->type == Event::Type::Resized) {
            keep_to_monitor(ev->window);
        }
        if (ev->type == Event::Type::Moved) {
            keep_at_monitor(ev->window, ev->pos);
        }
        ev->time_ms = widen_event_time(e.common.timestamp, now_ms());
        remember_pointer(*ev);
        note_resize(*ev);
        out = *ev;
        return true;
    }
    return false;
}

void SdlPlatform::note_resize(const Event& event) {
    if (event.type != Event::Type::Resized) {
        return;
    }
    if (x11_wait_.has_connection()) {
        present_again_ = {event.window, now_ms() + kPresentAgainAfterResizeMs};
        return;
    }
    // Elsewhere SDL gives the window a new, empty surface at every change of
    // its size, and the game may have laid itself out for that size already
    // (a full-screen window shown at the screen's size before the compositor
    // gave it that size): the window is drawn whole anew.
    Event exposed;
    exposed.type = Event::Type::Exposed;
    exposed.window = event.window;
    pending_.push_back(exposed);
}

void SdlPlatform::remember_pointer(const Event& event) {
    using Type = Event::Type;
    // The mouse's place as the mouse gave it: X moves its one pointer to a
    // finger as well.
    if ((event.type != Type::MouseMove && event.type != Type::MouseDown && event.type != Type::MouseUp) ||
        event.pointer.is_finger()) {
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(find_window(event.window), &x, &y);
    pointer_ = Point{x + event.pos.x, y + event.pos.y};
}

void SdlPlatform::wait_event(std::optional<uint64_t> deadline_ms) {
    if (!pending_.empty()) {
        return;
    }
    // An idle audio device is closed on time even while nothing else happens.
    const std::optional<uint64_t> quiet = sound_.quiet_deadline();
    if (quiet && (!deadline_ms || *quiet < *deadline_ms)) {
        deadline_ms = quiet;
    }
    if (present_again_ && (!deadline_ms || present_again_->second < *deadline_ms)) {
        deadline_ms = present_again_->second;
    }
    const std::optional<uint64_t> quiet_present = quiet_present_.deadline();
    if (quiet_present && (!deadline_ms || *quiet_present < *deadline_ms)) {
        deadline_ms = quiet_present;
    }
    // Under X11 the back-end's own wait (sdl_x11_wait.h), elsewhere SDL's.
    const auto wait = [this](int timeout_ms) {
        return x11_wait_.has_connection() ? x11_wait_.wait(timeout_ms) : SDL_WaitEventTimeout(nullptr, timeout_ms) == 1;
    };
    if (!deadline_ms) {
        if (x11_wait_.has_connection()) {
            while (!wait(-1)) {
            }
        } else {
            SDL_WaitEvent(nullptr);
        }
        return;
    }
    // A wait may end before the deadline without an event; wait out the rest.
    for (uint64_t now = now_ms(); now < *deadline_ms; now = now_ms()) {
        if (wait(static_cast<int>(std::min<uint64_t>(*deadline_ms - now, INT_MAX)))) {
            break;
        }
    }
    sound_.close_if_quiet(now_ms());
}

// --- screen -------------------------------------------------------------------

Size SdlPlatform::screen_size() {
    const Rect area = fullscreen_area(find_window(main_window_));
    return {area.w, area.h};
}

void SdlPlatform::refit_fullscreen_windows() {
    // Without a window manager nobody else fits the window to the new
    // screen; a window manager does so itself, and takes this as a wish.
    for (const WindowId id : fullscreen_) {
        SDL_Window* window = find_window(id);
        if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) {
            refit(id, window, fullscreen_area(window));
        }
    }
}

void SdlPlatform::keep_to_monitor(WindowId id) {
    if (!fullscreen_.contains(id)) {
        return;
    }
    // A window manager that sees one monitor where RandR lists several (one
    // wide X screen split with `xrandr --setmonitor`, as some drivers and
    // remote desktops do; mutter on X11 is one) makes a full-screen window
    // span them all, and the game would straddle the seam. Such a window
    // leaves the full-screen state and is put on its monitor by hand, which
    // every window manager honours.
    // With one monitor a window larger than it is only a screen that shrank
    // a moment ago, which the window manager is still catching up with.
    SDL_Window* window = find_window(id);
    const std::optional<X11Monitors> monitors = x11_monitors(window);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (monitors && monitors->count > 1 && (w > monitors->primary.w || h > monitors->primary.h)) {
        leave_x11_fullscreen_state(window);
        refit(id, window, monitors->primary);
    }
}

void SdlPlatform::keep_at_monitor(WindowId id, Point at) {
    // awesome places a new window after taking the full-screen state from
    // it, and moves the game below its bar, the bottom rows off the screen.
    // Asked for the state again, it fits the window to its monitor. Asked
    // once: a manager that keeps the window where it put it is not argued with.
    SDL_Window* window = find_window(id);
    if (!window || !fullscreen_asked_once_.contains(id)) {
        return;
    }
    const Rect area = fullscreen_area(window);
    if (at.x != area.x || at.y != area.y) {
        fullscreen_asked_once_.erase(id);
        ask_x11_fullscreen_state_again(window);
    }
}

void SdlPlatform::refit(WindowId id, SDL_Window* window, Rect area) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    fit_window(window, area);
    // SDL counts a size it asked for as the window's own at once, and drops
    // the server's later word of it as no change: so the news is given here.
    if (w != area.w || h != area.h) {
        Event resized;
        resized.type = Event::Type::Resized;
        resized.window = id;
        resized.size = {area.w, area.h};
        pending_.push_back(resized);
    }
}

int SdlPlatform::screen_dpi() {
    // The desktop's setting, never the monitor's physical size: a 15.6"
    // 4K panel is some 280 pixels per inch, where the desktop asks for 192.
    // On Wayland the output's scale is that setting.
    if (const int dpi = wayland_output_dpi(screen_display)) {
        return dpi;
    }
    return x11_desktop_dpi();
}

Point SdlPlatform::pointer_on_screen() {
    if (pointer_) {
        return *pointer_;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {x, y};
}

DoubleClickLimits SdlPlatform::double_click_limits() {
    // The limits SDL counts its clicks by: its hints, else its defaults.
    const auto setting = [](const char* hint, int fallback) {
        const char* value = SDL_GetHint(hint);
        return value && *value ? std::atoi(value) : fallback;
    };
    return {static_cast<uint32_t>(std::max(setting(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, 500), 0)),
            setting(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, 32)};
}

// --- windows ------------------------------------------------------------------

SDL_Window* SdlPlatform::find_window(WindowId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

SDL_Surface* SdlPlatform::icon() {
    if (!icon_loaded_) {
        icon_loaded_ = true;
        const std::span<const uint8_t> png = find_embedded_resource("MAINICON_PNG");
        if (!png.empty()) {
            icon_.reset(make_icon_surface(platform::decode_image(png)));
        }
    }
    return icon_.get();
}

WindowId SdlPlatform::create_window(const WindowParams& params) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") != 0) {
            flags |= SDL_WINDOW_OPENGL;
        }
    }
    if (params.borderless) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // A window SDL makes not resizable carries a fixed size for the window
    // manager, which then cannot fit a full-screen window to a monitor or to
    // a screen whose resolution changed.
    if (params.fullscreen) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // Made at the screen's origin: SDL's X11 code sometimes puts a window
    // back where it was created (when switching to full-screen without a
    // window manager), and the origin is where the full-screen window belongs.
    // Every window gets its real place when it is shown.
    // A full-screen window is made at the screen's size, so that showing
    // it needs no resize; on a screen of several monitors it is fitted to
    // its monitor while it is not yet shown, which costs nothing. On
    // Wayland it is made at SDL's size of the output, in the compositor's
    // units: taking the output's own pixels when it is shown full screen is
    // then a change of size, which has it drawn anew once the compositor
    // has given it the full-screen state. (Made at the same size, it kept
    // the frame drawn before that, which the compositor showed unscaled,
    // only its top left corner on the output.)
    const SDL_Rect screen = display_bounds();
    const Size size = params.fullscreen ? Size{screen.w, screen.h} : params.client_size;
    // The caption is never drawn (the windows are borderless); the name a
    // desktop shows for the window is the program's, as on Windows.
    const std::string& title = application_title_.empty() ? params.title : application_title_;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), screen.x, screen.y, std::max(size.w, 1), std::max(size.h, 1), flags);
    if (!window) {
        throw std::runtime_error(std::string("cannot create the window \"") + params.title + "\": " + SDL_GetError());
    }
    set_x11_legacy_title(window, title);
    // The id SDL was given, ours unless one came from outside.
    const char* instance = std::getenv("SDL_VIDEO_X11_WMCLASS");
    set_x11_class(window, instance ? instance : KRAMPLIKI_APP_ID, title);
    x11_wait_.use_connection_of(window);
    const WindowId id = SDL_GetWindowID(window);
    windows_[id] = window;
    if (main_window_ == 0) {
        main_window_ = id;
    }
    if (params.fullscreen) {
        fullscreen_.insert(id);
        screen_watch_.start(window);
        fit_window(window, fullscreen_area(window));
    }
    if (SDL_Surface* picture = icon()) {
        SDL_SetWindowIcon(window, picture);
    }
    return id;
}

void SdlPlatform::destroy_window(WindowId id) {
    if (SDL_Window* window = find_window(id)) {
        // Gone from the screen before SDL's tear-down of it begins.
        withdraw_x11_window(window);
        frames_.erase(id);  // it holds X resources of the window
        quiet_present_.forget(id);
        SDL_DestroyWindow(window);
        windows_.erase(id);
        fullscreen_.erase(id);
        fullscreen_asked_once_.erase(id);
        shown_.erase(id);
    }
}

void SdlPlatform::show_fullscreen(WindowId id) {
    SDL_Window* window = find_window(id);
    if (!window) {
        return;
    }
    // Placed and sized by hand: without a window manager that is all there
    // is. The window was made borderless at its monitor's place and size,
    // so this normally changes nothing. A window manager maps it full-screen
    // on the monitor it stands on.
    fit_window(window, fullscreen_area(window));
    // Under a window manager the window must be full-screen to lie above
    // panels and task bars. Asked for before mapping, the window manager
    // maps it that way; SDL's own switch would instead wait up to 100 ms
    // for a window manager that may not exist to move the window.
    // On Wayland it is mapped full screen in the output's own pixels.
    const bool marked = mark_fullscreen_before_mapping(window);
    const bool fullscreen_on_wayland = !marked && make_wayland_fullscreen_before_showing(window);
    SDL_ShowWindow(window);
    shown_.insert(id);
    if (marked) {
        fullscreen_asked_once_.insert(id);
    } else if (!fullscreen_on_wayland) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_RaiseWindow(window);
}

// Windows shown modally over the main window never come here (they are drawn
// inside it), so a window shown above another is an ordinary one of its own.
void SdlPlatform::show_above(WindowId id, WindowId /*owner*/, Rect bounds) {
    SDL_Window* window = find_window(id);
    if (!window) {
        return;
    }
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, std::max(bounds.w, 1), std::max(bounds.h, 1));
    SDL_ShowWindow(window);
    shown_.insert(id);
    SDL_RaiseWindow(window);
}

void SdlPlatform::hide_window(WindowId id) {
    if (SDL_Window* window = find_window(id)) {
        SDL_HideWindow(window);
        shown_.erase(id);
    }
}

Rect SdlPlatform::window_bounds(WindowId id) {
    Rect r;
    if (SDL_Window* window = find_window(id)) {
        SDL_GetWindowPosition(window, &r.x, &r.y);
        SDL_GetWindowSize(window, &r.w, &r.h);
    }
    return r;
}

FrameBuffer SdlPlatform::frame_buffer(WindowId id) {
    SDL_Window* window = find_window(id);
    return window ? frames_[id].acquire(window) : FrameBuffer{};
}

void SdlPlatform::present(WindowId id, std::span<const Rect> dirty) {
    SDL_Window* window = find_window(id);
    if (window && x11_wait_.has_connection()) {
        quiet_present_.presented(id, dirty, now_ms());
    }
    if (window && !frames_[id].present(window, dirty)) {
        // The window changed size between composing and presenting, and SDL
        // made it a new surface: have the whole window composed again.
        Event exposed;
        exposed.type = Event::Type::Exposed;
        exposed.window = id;
        pending_.push_back(exposed);
    }
}

void SdlPlatform::set_cursor(CursorShape shape) {
    const auto index = static_cast<size_t>(shape);
    if (!cursors_[index]) {
        static constexpr SDL_SystemCursor system_cursor[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                             SDL_SYSTEM_CURSOR_IBEAM};
        cursors_[index] = SDL_CreateSystemCursor(system_cursor[index]);
    }
    if (cursors_[index]) {
        SDL_SetCursor(cursors_[index]);
    }
}

void SdlPlatform::capture_mouse(WindowId id, bool on) {
    SDL_Window* window = find_window(id);
    if (!window) {
        return;
    }
    // A window that covers every display leaves the pointer nowhere else to
    // go, and takes no capture: on X11 the capture is a pointer grab, under
    // which X hands a finger's touch to the grabbing client as the
    // pointer's own moves and release, and a child's finger would move and
    // drop the bug a parent carries with the mouse.
    if (on && covers_every_display(window)) {
        return;
    }
    // SDL captures for the window that has the mouse, which is the one that
    // took the press; capturing for another window cannot be asked of it.
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

// --- sound ----------------------------------------------------------------------

bool SdlPlatform::play_wave_file(const std::string& path, bool wait) { return sound_.play(path, wait); }

void SdlPlatform::stop_sound() { sound_.stop(); }

// --- the error box and the way out ----------------------------------------------

ErrorBoxAnswer SdlPlatform::error_box(const std::string& caption, const std::string& text) {
    // Above the window that has the keyboard, else above the main window,
    // so that the box never opens hidden behind the full-screen scene.
    SDL_Window* parent = SDL_GetKeyboardFocus();
    if (!parent || !find_window(SDL_GetWindowID(parent))) {
        parent = find_window(main_window_);
    }
    if (parent && (SDL_GetWindowFlags(parent) & SDL_WINDOW_SHOWN) == 0) {
        parent = nullptr;
    }
    const ErrorBoxAnswer answer = show_sdl_error_box(parent, caption, text);
    // Without a window manager nobody hands the keyboard back when the box
    // goes away.
    if (parent) {
        SDL_RaiseWindow(parent);
        SDL_SetWindowInputFocus(parent);
    }
    return answer;
}

void SdlPlatform::exit_process(int code) {
    shut_down();
    std::exit(code);
}

}  // namespace platform
