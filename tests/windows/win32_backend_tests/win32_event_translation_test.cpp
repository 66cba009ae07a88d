// The Win32 back-end's translation of window messages into the program's
// own events: one table of messages, with the extra information the system
// gives them (none for the mouse, the signature of a finger or a pen on a
// touch screen), and what each must become.
#include <windows.h>

#include <cstdint>

#include "platform/win32/win32_event_translation.h"
#include "platform/win32/win32_touch_input.h"
#include "tests/support/event_description.h"
#include "tests/windows/win32_backend_tests/table_check.h"

namespace {

using platform::Describe;

constexpr platform::WindowId kWindow = 3;

// What Windows puts into the extra information of mouse messages it made
// from a finger (the signature, the touch bit 0x80 and the contact's
// number), from a pen (no touch bit), and what a mouse or another program's
// SendInput may leave there.
constexpr LPARAM kFinger = 0xFF515780;
constexpr LPARAM kSecondFinger = 0xFF515782;
constexpr LPARAM kPen = 0xFF515700;
constexpr LPARAM kMouse = 0;
constexpr LPARAM kNearlyTheSignature = 0xFF515600;
constexpr LPARAM kSignatureInTheHighHalf = static_cast<LPARAM>(0xFF51578000000000ull);
// The same finger's number as a signed 32-bit value widened to 64 bits.
constexpr LPARAM kFingerWidened = static_cast<LPARAM>(static_cast<int32_t>(0xFF515780u));

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// A key's lParam with the context code (bit 29): Alt was down.
constexpr LPARAM kWithAlt = LPARAM{1} << 29;

void EachMessageBecomesTheProgramsOwnOrNothing(table_check::Table& table) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        LPARAM extra_info;
        const char* becomes;
    } cases[] = {
        // The mouse, every button and each way a button goes.
        {"mouse moved", WM_MOUSEMOVE, 0, Point(1365, 0), kMouse, "MouseMove window 3 at 1365,0"},
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20), kMouse, "MouseDown window 3 at 10,20 left clicks 1"},
        {"left double click", WM_LBUTTONDBLCLK, MK_LBUTTON, Point(10, 20), kMouse,
         "MouseDown window 3 at 10,20 left clicks 2"},
        {"left release", WM_LBUTTONUP, 0, Point(10, 20), kMouse, "MouseUp window 3 at 10,20 left clicks 1"},
        {"right press", WM_RBUTTONDOWN, MK_RBUTTON, Point(0, 767), kMouse,
         "MouseDown window 3 at 0,767 right clicks 1"},
        {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, Point(0, 767), kMouse,
         "MouseDown window 3 at 0,767 right clicks 2"},
        {"right release", WM_RBUTTONUP, 0, Point(0, 767), kMouse, "MouseUp window 3 at 0,767 right clicks 1"},
        {"middle press", WM_MBUTTONDOWN, MK_MBUTTON, Point(5, 6), kMouse, "MouseDown window 3 at 5,6 middle clicks 1"},
        {"middle double click", WM_MBUTTONDBLCLK, MK_MBUTTON, Point(5, 6), kMouse,
         "MouseDown window 3 at 5,6 middle clicks 2"},
        {"middle release", WM_MBUTTONUP, 0, Point(5, 6), kMouse, "MouseUp window 3 at 5,6 middle clicks 1"},
        // While the mouse is captured the pointer can be left of or above the window.
        {"captured move left of the window", WM_MOUSEMOVE, 0, Point(-5, -1), kMouse, "MouseMove window 3 at -5,-1"},
        {"side button", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), Point(1, 1), kMouse, "nothing"},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), Point(1, 1), kMouse, "nothing"},
        // A finger: the left button, marked; a finger held still comes as the
        // right button, which must not reach a bug.
        {"finger moved", WM_MOUSEMOVE, 0, Point(700, 400), kFinger, "MouseMove window 3 at 700,400 finger 0"},
        {"finger down", WM_LBUTTONDOWN, MK_LBUTTON, Point(700, 400), kFinger,
         "MouseDown window 3 at 700,400 left clicks 1 finger 0"},
        {"finger tapped twice", WM_LBUTTONDBLCLK, MK_LBUTTON, Point(700, 400), kFinger,
         "MouseDown window 3 at 700,400 left clicks 2 finger 0"},
        {"finger lifted", WM_LBUTTONUP, 0, Point(700, 400), kFinger,
         "MouseUp window 3 at 700,400 left clicks 1 finger 0"},
        {"finger lifted off the window", WM_LBUTTONUP, 0, Point(-20, 800), kFinger,
         "MouseUp window 3 at -20,800 left clicks 1 finger 0"},
        {"finger held: right press", WM_RBUTTONDOWN, MK_RBUTTON, Point(700, 400), kFinger, "nothing"},
        {"finger held: right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, Point(700, 400), kFinger, "nothing"},
        {"finger held: right release", WM_RBUTTONUP, 0, Point(700, 400), kFinger, "nothing"},
        {"finger: middle press", WM_MBUTTONDOWN, MK_MBUTTON, Point(700, 400), kFinger, "nothing"},
        {"finger: middle double click", WM_MBUTTONDBLCLK, MK_MBUTTON, Point(700, 400), kFinger, "nothing"},
        {"finger: middle release", WM_MBUTTONUP, 0, Point(700, 400), kFinger, "nothing"},
        // The contact's number tells the fingers apart.
        {"another finger down", WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 2), kSecondFinger,
         "MouseDown window 3 at 1,2 left clicks 1 finger 2"},
        {"finger's number widened to 64 bits", WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 2), kFingerWidened,
         "MouseDown window 3 at 1,2 left clicks 1 finger 0"},
        // A pen plays as a finger does; its barrel button makes a right click.
        {"pen moved", WM_MOUSEMOVE, 0, Point(3, 4), kPen, "MouseMove window 3 at 3,4 finger 0"},
        {"pen down", WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 4), kPen, "MouseDown window 3 at 3,4 left clicks 1 finger 0"},
        {"pen up", WM_LBUTTONUP, 0, Point(3, 4), kPen, "MouseUp window 3 at 3,4 left clicks 1 finger 0"},
        {"pen's barrel button", WM_RBUTTONDOWN, MK_RBUTTON, Point(3, 4), kPen, "nothing"},
        {"pen's barrel button let go", WM_RBUTTONUP, 0, Point(3, 4), kPen, "nothing"},
        // Only the whole signature is one.
        {"right press, nearly the signature", WM_RBUTTONDOWN, MK_RBUTTON, Point(8, 9), kNearlyTheSignature,
         "MouseDown window 3 at 8,9 right clicks 1"},
        {"move, the signature in the high half", WM_MOUSEMOVE, 0, Point(8, 9), kSignatureInTheHighHalf,
         "MouseMove window 3 at 8,9"},
        // The keys the widget layer acts on, and the rest.
        {"Enter", WM_KEYDOWN, VK_RETURN, 1, kMouse, "KeyDown window 3 Enter"},
        {"Space released", WM_KEYUP, VK_SPACE, 1, kMouse, "KeyUp window 3 Space"},
        {"Tab", WM_KEYDOWN, VK_TAB, 1, kMouse, "KeyDown window 3 Tab"},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 1, kMouse, "KeyDown window 3 Escape"},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 | kWithAlt, kMouse, "KeyDown window 3 F4 alt"},
        {"F4 let go, Alt still down", WM_SYSKEYUP, VK_F4, 1 | kWithAlt, kMouse, "KeyUp window 3 F4 alt"},
        {"any other key", WM_KEYDOWN, 'A', 1, kMouse, "KeyDown window 3 other"},
        // The window itself.
        {"close", WM_CLOSE, 0, 0, kMouse, "CloseRequest window 3"},
        {"new client size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1920, 1080), kMouse, "Resized window 3 to 1920x1080"},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 0, kMouse, "nothing"},
        // A monitor left of the primary one lies at negative coordinates.
        {"moved", WM_MOVE, 0, Point(-1366, 0), kMouse, "Moved window 3 at -1366,0"},
        {"typed character", WM_CHAR, 'a', 1, kMouse, "nothing"},
    };
    for (const auto& c : cases) {
        table.row(c.what,
                  Describe(platform::translate_message(kWindow, c.message, c.wparam, c.lparam, c.extra_info, false)),
                  c.becomes);
    }
}

// Once the window has had touch messages, every finger comes by them: the
// mouse messages made of a finger would be that finger a second time. A
// pen's stay, and the mouse's.
void OnceTouchMessagesCameAFingersMouseMessagesComeToNothing(table_check::Table& table) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wparam;
        LPARAM extra_info;
        const char* becomes;
    } cases[] = {
        {"finger moved", WM_MOUSEMOVE, 0, kFinger, "nothing"},
        {"finger down", WM_LBUTTONDOWN, MK_LBUTTON, kFinger, "nothing"},
        {"finger tapped twice", WM_LBUTTONDBLCLK, MK_LBUTTON, kFinger, "nothing"},
        {"finger lifted", WM_LBUTTONUP, 0, kSecondFinger, "nothing"},
        {"finger's number widened to 64 bits", WM_LBUTTONDOWN, MK_LBUTTON, kFingerWidened, "nothing"},
        {"pen down", WM_LBUTTONDOWN, MK_LBUTTON, kPen, "MouseDown window 3 at 3,4 left clicks 1 finger 0"},
        {"mouse moved", WM_MOUSEMOVE, 0, kMouse, "MouseMove window 3 at 3,4"},
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, kMouse, "MouseDown window 3 at 3,4 left clicks 1"},
        {"a key with a finger's extra information", WM_KEYDOWN, VK_RETURN, kFinger, "KeyDown window 3 Enter"},
    };
    for (const auto& c : cases) {
        table.row(c.what,
                  Describe(platform::translate_message(kWindow, c.message, c.wparam, Point(3, 4), c.extra_info, true)),
                  c.becomes);
    }
}

// A touch message's contacts: each finger by its own number, at its place.
void EachTouchContactIsAFingerOfItsOwn(table_check::Table& table) {
    const auto contact = [](DWORD id, DWORD flags) {
        platform::TouchContact c;
        c.id = id;
        c.flags = flags;
        return c;
    };
    // TOUCHEVENTF_INRANGE, TOUCHEVENTF_PRIMARY and TOUCHEVENTF_PALM ride along.
    constexpr DWORD in_range = 0x0008, primary = 0x0010, palm = 0x0080;
    const struct {
        const char* what;
        platform::TouchContact contact;
        const char* becomes;
    } cases[] = {
        {"down", contact(7, platform::touch_down | in_range | primary),
         "MouseDown window 3 at 12,34 left clicks 1 finger 7"},
        {"moved", contact(7, platform::touch_moved | in_range | primary), "MouseMove window 3 at 12,34 finger 7"},
        {"up", contact(7, platform::touch_up), "MouseUp window 3 at 12,34 left clicks 1 finger 7"},
        {"a second finger down", contact(9, platform::touch_down | in_range),
         "MouseDown window 3 at 12,34 left clicks 1 finger 9"},
        {"a palm the system let through", contact(11, platform::touch_down | palm),
         "MouseDown window 3 at 12,34 left clicks 1 finger 11"},
        {"in range only, not touching", contact(7, in_range), "nothing"},
    };
    for (const auto& c : cases) {
        table.row(c.what, Describe(platform::translate_touch_contact(kWindow, c.contact, {12, 34})), c.becomes);
    }
}

table_check::Table translation("Win32EventTranslation.EachMessageBecomesTheProgramsOwnOrNothing",
                               EachMessageBecomesTheProgramsOwnOrNothing);
table_check::Table after_touch_messages("Win32EventTranslation.OnceTouchMessagesCameAFingersMouseMessagesComeToNothing",
                                        OnceTouchMessagesCameAFingersMouseMessagesComeToNothing);
table_check::Table touch_contacts("Win32EventTranslation.EachTouchContactIsAFingerOfItsOwn",
                                  EachTouchContactIsAFingerOfItsOwn);

}  // namespace
