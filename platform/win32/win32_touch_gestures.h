// What a window of the game tells Windows so that a finger on a touch
// screen plays as the mouse does: no press-and-hold (which holds the press
// back until the finger moves, then makes a held finger a right click), no
// flicks, and none of the circles and ripples the system draws over the
// window where a finger or a pen touches.
// The gestures are turned off in both ways Windows asks: the window
// answers WM_TABLET_QUERYSYSTEMGESTURESTATUS with `touch_gestures_off`, and
// carries the same flags as its MicrosoftTabletPenServiceProperty, which
// the system reads instead of asking. The drawn feedback is turned off with
// SetWindowFeedbackSetting. A full-screen window also carries the shell's
// property System.EdgeGesture.DisableTouchWhenFullscreen: the bug column
// stands at the right edge, and a finger sliding off a bug there must not
// open the system's notification or task panes (Windows 8 and later read it).
// Limits: SetWindowFeedbackSetting came with Windows 8; it is looked up at
// run time, and where it is missing (Vista, 7, Wine 8) the user's own
// setting decides whether touches are drawn (the pen's tap and barrel
// feedback go with the gesture flags everywhere). The window's property
// store (SHGetPropertyStoreForWindow) came with Windows 7 and is looked up
// too; Vista has no edge swipes to keep off.
// Dependencies: user32 (SetPropW, RemovePropW; SetWindowFeedbackSetting
// where the system has it); shell32, loaded at run time, where it has
// SHGetPropertyStoreForWindow.
#pragma once

#include <windows.h>

namespace platform {

// The message and its flags, as the Tablet PC headers name them; our own
// numbers, since the build's headers offer none of them.
constexpr UINT wm_tablet_query_system_gesture_status = 0x02CC;
constexpr DWORD tablet_disable_press_and_hold = 0x00000001;
constexpr DWORD tablet_disable_pen_tap_feedback = 0x00000008;
constexpr DWORD tablet_disable_pen_barrel_feedback = 0x00000010;
constexpr DWORD tablet_disable_flicks = 0x00010000;

constexpr DWORD touch_gestures_off = tablet_disable_press_and_hold | tablet_disable_pen_tap_feedback |
                                     tablet_disable_pen_barrel_feedback | tablet_disable_flicks;

// The name of the window property the system reads the flags from.
constexpr wchar_t tablet_pen_service_property[] = L"MicrosoftTabletPenServiceProperty";

// SetWindowFeedbackSetting, as user32 offers it from Windows 8 on.
using SetWindowFeedbackSettingFunction = BOOL(WINAPI*)(HWND, DWORD feedback, DWORD flags, UINT32 size,
                                                       const void* configuration);
// Every kind of feedback the system draws over `hwnd` turned off, through
// `set_feedback`.
void turn_off_touch_feedback(HWND hwnd, SetWindowFeedbackSettingFunction set_feedback);

// For a window just made: the property set, the feedback turned off, and
// for a full-screen one the edge swipes.
void turn_off_touch_gestures(HWND hwnd, bool full_screen);
// For a window about to be destroyed: the property taken off again, as
// every property a program sets must be.
void forget_touch_gestures(HWND hwnd);

}  // namespace platform
