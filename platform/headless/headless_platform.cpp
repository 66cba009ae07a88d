/*
 * Runs a program against a simulated desktop, with one queue of events and one map of timed
 * actions between script and program. Script calls and due actions append to the queue;
 * `poll_event` takes from its front, and `wait_event` moves the clock to the next action or
 * deadline when the queue is empty. Pictures take a path of their own: `frame_buffer` gives the
 * bitmap to compose into, `present` copies its dirty parts to the window's screen copy, and
 * `screenshot` stacks those copies. Window ids start at 1, so 0 stands for no window throughout.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/present_rects.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(Size screen, int dpi) : screen_(screen), dpi_(dpi) {}

void HeadlessPlatform::at(uint64_t time_ms, std::function<void()> action) {
    // Actions with equal times run in the order they were added, as a multimap keeps equal keys in
    // insertion order.
    actions_.emplace(time_ms, std::move(action));
}

void HeadlessPlatform::run_due_actions() {
    while (!actions_.empty() && actions_.begin()->first <= now_) {
        // Taken out of the map before it runs, because an action may add others or throw to end
        // the script; it must not still be there to run twice. The loop looks at the front afresh,
        // so an action added for a time already reached runs in the same call.
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

// Stops at each due time, so that an action sees its own moment on the clock: from 50,
// `advance(100)` with actions at 60 and 200 runs the first at 60, ends at 150 and leaves the
// second waiting.
void HeadlessPlatform::advance(uint64_t ms) {
    const uint64_t target = now_ + ms;
    while (!actions_.empty() && actions_.begin()->first <= target) {
        // An overdue action has a time before `now_`; the maximum keeps it from turning the clock
        // back.
        now_ = std::max(now_, actions_.begin()->first);
        run_due_actions();
    }
    now_ = target;
}

bool HeadlessPlatform::poll_event(Event& out) {
    // Before the queue is looked at, so that input posted by an action due now is delivered by
    // this very call.
    run_due_actions();
    if (events_.empty()) {
        return false;
    }
    out = events_.front();
    events_.pop_front();
    return true;
}

// Returns at once when an event is queued, otherwise after a single jump of the clock. At 100 with
// a deadline of 500 and an action at 300, it returns at 300 whether or not the action posted
// anything, so the caller has to look at the queue and the time again.
void HeadlessPlatform::wait_event(std::optional<uint64_t> deadline_ms) {
    run_due_actions();
    if (!events_.empty()) {
        return;
    }
    std::optional<uint64_t> wake = deadline_ms;
    if (!actions_.empty() && (!wake || actions_.begin()->first < *wake)) {
        wake = actions_.begin()->first;
    }
    if (!wake) {
        throw HeadlessScriptEnded{};
    }
    now_ = std::max(now_, *wake);
    run_due_actions();
}

WindowId HeadlessPlatform::window_at(Point screen) const { return capture_ != 0 ? capture_ : shown_window_at(screen); }

WindowId HeadlessPlatform::shown_window_at(Point screen) const {
    // Walked from the end, where the topmost window is. Hidden windows keep their place in the
    // stack and have to be passed over.
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        const Window& w = windows_.at(*it);
        if (w.shown && w.bounds.contains(screen)) {
            return *it;
        }
    }
    return 0;
}

void HeadlessPlatform::post_pointer(WindowId id, Event::Type type, Pointer pointer, Point screen, MouseButton button,
                                    uint8_t clicks) {
    // Input over no window (id 0) or for a window since destroyed finds no entry and is dropped
    // here, so callers need not check.
    const auto it = windows_.find(id);
    if (it == windows_.end()) {
        return;
    }
    const Rect b = it->second.bounds;
    Event e;
    e.type = type;
    e.window = id;
    e.pointer = pointer;
    e.time_ms = now_;
    // May lie outside the window while the mouse is captured: a window at (100, 50) gets (-10, 10)
    // for the screen point (90, 60).
    e.pos = {screen.x - b.x, screen.y - b.y};
    e.button = button;
    e.clicks = clicks;
    events_.push_back(e);
}

void HeadlessPlatform::post_mouse(Event::Type type, MouseButton button, uint8_t clicks) {
    post_pointer(window_at(pointer_), type, Pointer::Mouse(), pointer_, button, clicks);
}

void HeadlessPlatform::move_to(Point screen) {
    // Has to be asked before `pointer_` changes. During a capture both lookups give the capturing
    // window, so no leaving is reported.
    const WindowId before = window_at(pointer_);
    pointer_ = screen;
    // A window the pointer leaves is told so, as a system tells it.
    if (before != 0 && window_at(screen) != before) {
        Event left;
        left.type = Event::Type::MouseLeftWindow;
        left.window = before;
        events_.push_back(left);
    }
    post_mouse(Event::Type::MouseMove, MouseButton::Left, 0);
}

void HeadlessPlatform::press(MouseButton button, uint8_t clicks) { post_mouse(Event::Type::MouseDown, button, clicks); }

void HeadlessPlatform::release(MouseButton button) { post_mouse(Event::Type::MouseUp, button, 1); }

void HeadlessPlatform::finger_down(int finger, Point screen) {
    // A finger's events go to the window it lands in, whatever holds the mouse.
    const WindowId landed = shown_window_at(screen);
    // Stored even when the finger lands on no window; its later events then carry id 0 and are
    // dropped in `post_pointer`.
    fingers_[finger] = {landed, screen};
    post_pointer(landed, Event::Type::MouseDown, Pointer::Finger(finger), screen, MouseButton::Left, 1);
}

void HeadlessPlatform::finger_move(int finger, Point screen) {
    const auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        it->second.at = screen;
        post_pointer(it->second.window, Event::Type::MouseMove, Pointer::Finger(finger), screen, MouseButton::Left, 0);
    }
}

void HeadlessPlatform::finger_up(int finger) {
    const auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        // Copied, since erasing the entry invalidates `it`. The lift is reported where the finger
        // was last seen.
        const Finger lifted = it->second;
        fingers_.erase(it);
        post_pointer(lifted.window, Event::Type::MouseUp, Pointer::Finger(finger), lifted.at, MouseButton::Left, 1);
    }
}

void HeadlessPlatform::key(Key key, bool shift, bool alt) {
    if (active_ == 0) {
        return;
    }
    Event e;
    e.window = active_;
    e.key = key;
    e.shift = shift;
    e.alt = alt;
    e.type = Event::Type::KeyDown;
    events_.push_back(e);
    e.type = Event::Type::KeyUp;
    events_.push_back(e);
}

void HeadlessPlatform::close_request(WindowId window) {
    Event e;
    e.type = Event::Type::CloseRequest;
    e.window = window;
    events_.push_back(e);
}

void HeadlessPlatform::resize_screen(Size screen) {
    screen_ = screen;
    for (auto& [id, w] : windows_) {
        if (w.shown && w.fullscreen) {
            // The new bounds also make the next `frame_buffer` call allocate a frame of the new
            // size. A hidden window is left alone, as `show_fullscreen` sets its bounds anew.
            w.bounds = {monitor_at.x, monitor_at.y, screen.w, screen.h};
            Event e;
            e.type = Event::Type::Resized;
            e.window = id;
            e.size = screen;
            events_.push_back(e);
        }
    }
}

void HeadlessPlatform::expose(WindowId id) {
    Window& w = windows_.at(id);
    // Only the screen's copy is lost; the composed frame stays, so presenting it in full brings
    // the picture back.
    std::fill(w.pixels.pixels.begin(), w.pixels.pixels.end(), 0xFF000000u);
    Event e;
    e.type = Event::Type::Exposed;
    e.window = id;
    events_.push_back(e);
}

WindowId HeadlessPlatform::create_window(const WindowParams& params) {
    const WindowId id = next_id_++;
    Window w;
    w.params = params;
    w.bounds = {0, 0, params.client_size.w, params.client_size.h};
    w.owned_by_application = application_title_.has_value();
    windows_.emplace(id, std::move(w));
    stacking_.push_back(id);
    return id;
}

void HeadlessPlatform::destroy_window(WindowId id) {
    windows_.erase(id);
    std::erase(stacking_, id);
    // Neither id may outlive the window: `window_at` would go on returning a captured id that
    // `windows_` no longer holds.
    if (active_ == id) {
        active_ = 0;
    }
    if (capture_ == id) {
        capture_ = 0;
    }
}

void HeadlessPlatform::raise(WindowId id) {
    // Removed first, so that each window stands in the stack once.
    std::erase(stacking_, id);
    stacking_.push_back(id);
    active_ = id;
}

void HeadlessPlatform::show_fullscreen(WindowId id) {
    Window& w = windows_.at(id);
    w.shown = true;
    w.fullscreen = true;
    w.bounds = {monitor_at.x, monitor_at.y, screen_.w, screen_.h};
    raise(id);
}

// The owner is not consulted: `raise` puts the window above all others and makes it active.
void HeadlessPlatform::show_above(WindowId id, WindowId, Rect bounds) {
    Window& w = windows_.at(id);
    w.shown = true;
    w.fullscreen = false;
    w.bounds = bounds;
    raise(id);
}

void HeadlessPlatform::hide_window(WindowId id) {
    windows_.at(id).shown = false;
    if (active_ == id) {
        active_ = 0;
        // Activity passes to the topmost window still shown, or to none, in which case `key` does
        // nothing.
        for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
            if (windows_.at(*it).shown) {
                active_ = *it;
                break;
            }
        }
    }
}

FrameBuffer HeadlessPlatform::frame_buffer(WindowId id) {
    Window& w = windows_.at(id);
    // Only the size counts, so a window that merely moves keeps its frame. `fresh` tells the
    // caller that earlier content is gone and everything must be composed again.
    const bool fresh = w.frame.width != w.bounds.w || w.frame.height != w.bounds.h;
    if (fresh) {
        // Zeros, so that a pixel nobody composed shows as transparent black.
        w.frame = Bitmap(w.bounds.w, w.bounds.h);
    }
    return {w.frame.canvas(), fresh};
}

void HeadlessPlatform::present(WindowId id, std::span<const Rect> dirty) {
    Window& w = windows_.at(id);
    // The screen keeps what it was shown; only a new size starts it afresh.
    if (w.pixels.width != w.frame.width || w.pixels.height != w.frame.height) {
        w.pixels = Bitmap(w.frame.width, w.frame.height);
    }
    // The row copies below check no bounds themselves and rely on this clipping. The clipped list
    // is kept for tests to inspect.
    w.last_present = clip_to_frame(dirty, {w.frame.width, w.frame.height});
    for (const Rect& r : w.last_present) {
        for (int32_t y = r.y; y < r.bottom(); ++y) {
            std::memcpy(w.pixels.row(y) + r.x, w.frame.row(y) + r.x, static_cast<size_t>(r.w) * sizeof(uint32_t));
        }
    }
}

Bitmap HeadlessPlatform::screenshot() const {
    Bitmap shot(screen_.w, screen_.h, 0xFF000000u);
    for (const WindowId id : stacking_) {
        const Window& w = windows_.at(id);
        if (!w.shown) {
            continue;
        }
        for (int32_t y = 0; y < w.pixels.height; ++y) {
            // From desktop to monitor coordinates: with the monitor at x = 1920, a window at x =
            // 2000 starts at column 80 of the shot. Parts beyond the monitor are skipped.
            const int32_t sy = w.bounds.y - monitor_at.y + y;
            if (sy < 0 || sy >= shot.height) {
                continue;
            }
            for (int32_t x = 0; x < w.pixels.width; ++x) {
                const int32_t sx = w.bounds.x - monitor_at.x + x;
                if (sx >= 0 && sx < shot.width) {
                    // Replaces what lies below without blending, so a transparent pixel hides the
                    // windows under it too.
                    shot.row(sy)[sx] = w.pixels.at(x, y);
                }
            }
        }
    }
    return shot;
}

std::span<const uint8_t> HeadlessPlatform::find_resource(std::string_view name) {
    // An empty override is returned as an empty span and does not fall through to the program's
    // own resource. The span points into the map's vector, so it holds only until that entry is
    // changed or removed.
    if (const auto it = resource_overrides.find(std::string(name)); it != resource_overrides.end()) {
        return it->second;
    }
    return PosixServices::find_resource(name);
}

std::optional<std::string> HeadlessPlatform::env(const char* name) {
    if (const auto it = environment.find(name); it != environment.end()) {
        return it->second;
    }
    return std::nullopt;
}

// Recorded whether or not the file exists. With `wait` set it still returns at once, and the clock
// does not move.
bool HeadlessPlatform::play_wave_file(const std::string& path, bool wait) {
    sound_calls.push_back({SoundCall::Kind::Play, path, wait, now_});
    return file_exists(path);
}

void HeadlessPlatform::stop_sound() { sound_calls.push_back({SoundCall::Kind::Stop, {}, false, now_}); }

ErrorBoxAnswer HeadlessPlatform::error_box(const std::string& caption, const std::string& text) {
    error_box_texts.push_back(caption + "|" + text);
    if (error_box_answers.empty()) {
        return ErrorBoxAnswer::Ok;
    }
    const ErrorBoxAnswer answer = error_box_answers.front();
    error_box_answers.pop_front();
    return answer;
}

void HeadlessPlatform::exit_process(int code) { throw ProcessExit{code}; }

}  // namespace platform
