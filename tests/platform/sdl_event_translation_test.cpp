// The SDL back-end's translation of native events into the program's own:
// one table of SDL events and what each must become.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_event_translation.h"
#include "tests/support/event_description.h"

namespace {

using platform::Describe;

// The ids 3 and 7 differ so that the described text shows which one an event took: its own
// window's, as in every row built on kWindow, or the quit target's, as in the SDL_QUIT row that
// expects window 7.
constexpr platform::WindowId kWindow = 3;
constexpr platform::WindowId kMainWindow = 7;

// The coordinates are in the window's own pixels and are expected back unchanged, unlike a
// finger's, which are shares still to be scaled.
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = kWindow;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Press and Release both come through here, so the two differ only in the event type and in the
// click count given.
SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kWindow;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Press(Uint8 button, Uint8 clicks, int x, int y) {
    return ButtonEvent(SDL_MOUSEBUTTONDOWN, button, clicks, x, y);
}

// The click count is fixed at 1, which is why the rows for releases expect "clicks 1" in their
// text.
SDL_Event Release(Uint8 button, int x, int y) { return ButtonEvent(SDL_MOUSEBUTTONUP, button, 1, x, y); }

// Only the keycode and the modifiers are filled in, not the scancode, so what a row expects must
// follow from sym and mod alone.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = kWindow;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// What data1 and data2 mean depends on the event: width and height for SIZE_CHANGED and RESIZED, x
// and y for MOVED. The other window events here leave them 0.
SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kWindow;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// Works on a copy and changes nothing but the device id, so a wrapped event that becomes nothing
// does so because of that id: the same motion or left button event without it is translated.
SDL_Event TouchMouse(SDL_Event e) {
    e.motion.which = SDL_TOUCH_MOUSEID;  // the same place in a button event
    e.button.which = SDL_TOUCH_MOUSEID;
    return e;
}

// SDL places a finger by its share of the window's size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 window = kWindow) {
    SDL_Event e{};
    e.type = type;
    // Every finger shares one touch device, so the finger id alone tells them apart in the
    // expected texts.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window;
    return e;
}

// Handed to the translation as a callback, to turn a finger's shares into pixels. Every window but
// kWindow gets an empty size; the row with window 0 relies on that to stand for a window that is
// not the program's.
platform::Size ClientSize(platform::WindowId id) {
    return id == kWindow ? platform::Size{1366, 768} : platform::Size{};
}

// Turns the translation's optional result into text, so that a table row can hold its expectation
// as a plain string; "nothing" stands for an event that was dropped.
std::string Translated(const SDL_Event& e, platform::WindowId quit_target = kMainWindow) {
    return Describe(platform::translate_sdl_event(e, quit_target, ClientSize));
}

// For events whose type alone decides the outcome; no window id or other field is filled in.
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(SdlEventTranslation, EachNativeEventBecomesTheProgramsOwnOrNothing) {
    const struct {
        const char* what;
        SDL_Event native;
        const char* becomes;
    } cases[] = {
        {"pointer moved", Motion(1365, 0), "MouseMove window 3 at 1365,0"},
        {"left press", Press(SDL_BUTTON_LEFT, 1, 10, 20), "MouseDown window 3 at 10,20 left clicks 1"},
        {"right press", Press(SDL_BUTTON_RIGHT, 1, 0, 767), "MouseDown window 3 at 0,767 right clicks 1"},
        {"middle release", Release(SDL_BUTTON_MIDDLE, 5, 6), "MouseUp window 3 at 5,6 middle clicks 1"},
        // Presses pair up into single and double clicks, as on Windows.
        {"second press of a double-click", Press(SDL_BUTTON_LEFT, 2, 1, 1), "MouseDown window 3 at 1,1 left clicks 2"},
        {"third press", Press(SDL_BUTTON_LEFT, 3, 1, 1), "MouseDown window 3 at 1,1 left clicks 1"},
        {"fourth press", Press(SDL_BUTTON_LEFT, 4, 1, 1), "MouseDown window 3 at 1,1 left clicks 2"},
        {"side button", Press(SDL_BUTTON_X1, 1, 1, 1), "nothing"},
        {"side button released", Release(SDL_BUTTON_X2, 1, 1), "nothing"},
        {"Enter", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), "KeyDown window 3 Enter"},
        {"keypad Enter", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), "KeyDown window 3 Enter"},
        {"Space released", KeyEvent(SDL_KEYUP, SDLK_SPACE), "KeyUp window 3 Space"},
        {"Shift+Tab", KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), "KeyDown window 3 Tab shift"},
        {"Escape", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), "KeyDown window 3 Escape"},
        {"Alt+F4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_RALT), "KeyDown window 3 F4 alt"},
        {"any other key", KeyEvent(SDL_KEYDOWN, SDLK_a), "KeyDown window 3 other"},
        {"window close", WindowEvent(SDL_WINDOWEVENT_CLOSE), "CloseRequest window 3"},
        {"new client size", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080), "Resized window 3 to 1920x1080"},
        // SDL reports a size change twice; the second report must not lay out again.
        {"resized by the user", WindowEvent(SDL_WINDOWEVENT_RESIZED, 1920, 1080), "nothing"},
        // A window manager fitting the full-screen window to a monitor.
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, 1920, 0), "Moved window 3 at 1920,0"},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), "Exposed window 3"},
        // Without it the hovered bug keeps its sound and the hand cursor when
        // the pointer leaves for another monitor.
        {"pointer left the window", WindowEvent(SDL_WINDOWEVENT_LEAVE), "MouseLeftWindow window 3"},
        {"pointer entered the window", WindowEvent(SDL_WINDOWEVENT_ENTER), "nothing"},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "nothing"},
        // Every finger is a pointer of its own; the mouse events SDL makes
        // of the first one would be that finger a second time.
        {"finger down", Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f), "MouseDown window 3 at 683,192 left clicks 1 finger 5"},
        {"finger moved", Finger(SDL_FINGERMOTION, 5, 0.0f, 1.0f), "MouseMove window 3 at 0,767 finger 5"},
        {"finger lifted", Finger(SDL_FINGERUP, 5, 0.999f, 0.001f), "MouseUp window 3 at 1364,0 left clicks 1 finger 5"},
        {"finger numbered 0 (Wayland's first)", Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f),
         "MouseDown window 3 at 136,76 left clicks 1 finger 0"},
        {"finger dragged past the edge", Finger(SDL_FINGERMOTION, 6, 1.2f, -0.1f),
         "MouseMove window 3 at 1365,0 finger 6"},
        {"finger on no window of ours", Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, 0), "nothing"},
        {"mouse moved by the first finger", TouchMouse(Motion(683, 192)), "nothing"},
        {"left press made of the first finger", TouchMouse(Press(SDL_BUTTON_LEFT, 1, 683, 192)), "nothing"},
        {"left release made of the first finger", TouchMouse(Release(SDL_BUTTON_LEFT, 683, 192)), "nothing"},
        {"terminating signal", Plain(SDL_QUIT), "CloseRequest window 7"},
        {"wheel", Plain(SDL_MOUSEWHEEL), "nothing"},
        {"typed text", Plain(SDL_TEXTINPUT), "nothing"},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the row's name in the message
        // tells which one failed.
        EXPECT_EQ(Translated(c.native), c.becomes) << "translating: " << c.what;
    }
}

// Runs in two steps: the native event is translated first, then close_request_for is asked about
// the result. Alt+F4 therefore stays a KeyDown in the translation, as the table above expects, and
// the close request is derived from it separately.
TEST(SdlEventTranslation, OnlyAltF4PressedBringsACloseRequest) {
    const struct {
        const char* what;
        SDL_Event native;
        const char* brings;
    } cases[] = {
        {"Alt+F4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), "CloseRequest window 3"},
        {"Alt+F4 with the right Alt", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_RALT), "CloseRequest window 3"},
        // A child mashing the keyboard hits the function keys too.
        {"F4 alone", KeyEvent(SDL_KEYDOWN, SDLK_F4), "nothing"},
        {"Shift+F4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LSHIFT), "nothing"},
        {"Alt+F4 let go", KeyEvent(SDL_KEYUP, SDLK_F4, KMOD_LALT), "nothing"},
        {"Alt+F5", KeyEvent(SDL_KEYDOWN, SDLK_F5, KMOD_LALT), "nothing"},
        {"Alt+Enter", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), "nothing"},
        {"window close", WindowEvent(SDL_WINDOWEVENT_CLOSE), "nothing"},  // a close already, needing no other
    };
    for (const auto& c : cases) {
        const std::optional<platform::Event> translated =
            platform::translate_sdl_event(c.native, kMainWindow, ClientSize);
        // Must stop the test here, since the next line dereferences the optional. Every native
        // event in this table therefore has to be one that translates to something, the released
        // key included.
        ASSERT_TRUE(translated) << c.what;
        EXPECT_EQ(Describe(platform::close_request_for(*translated)), c.brings) << c.what;
    }
}

TEST(SdlEventTranslation, ATerminatingSignalBeforeAnyWindowClosesNothing) {
    // SDL numbers its windows from 1, so a quit target of 0 means there is no window to address;
    // the same SDL_QUIT with target 7 becomes a CloseRequest.
    EXPECT_EQ(Translated(Plain(SDL_QUIT), 0), "nothing");
}

}  // namespace
