"""A finger on a Windows touch screen, under Wine, and what the game's windows tell Windows about touch.

Wine makes no touch device. What Windows hands a program that knows nothing
of touch is mouse input whose extra information carries the touch signature
(0xFF5157xx); touch_probe.exe, built with the game, makes exactly that with
SendInput from inside Wine, so the game's window procedure meets the
messages a finger makes. What the system does before that (holding a press
back for press-and-hold, drawing its circles) needs a real touch screen and
is not seen here: the probe reads instead what the game's windows answer
when Windows asks them which gestures they want.
"""

import json

from tests.harness.checks import check

# From the Tablet PC headers' documentation (tpcshrd.h): the answer to
# WM_TABLET_QUERYSYSTEMGESTURESTATUS, and the value of the window property
# MicrosoftTabletPenServiceProperty, are these flags.
GESTURES_OFF = {
    "press-and-hold": 0x00000001,
    "the pen's tap feedback": 0x00000008,
    "the pen's barrel feedback": 0x00000010,
    "flicks": 0x00010000,
}
# Feedback kinds of SetWindowFeedbackSetting (FEEDBACK_TYPE), by number.
FEEDBACK_KINDS = {
    1: "touch contact", 2: "pen barrel", 3: "pen tap", 4: "pen double tap", 5: "pen press-and-hold",
    6: "pen right tap", 7: "touch tap", 8: "touch double tap", 9: "touch press-and-hold", 10: "touch right tap",
    11: "press-and-tap",
}


class Finger:
    """One finger, through touch_probe.exe: strokes of 8 steps 50 ms apart, as the harness drags the mouse."""

    def __init__(self, wine, probe):
        self.wine = wine
        self.probe = probe

    def _probe(self, *args):
        return json.loads(self.wine.run(self.probe, *map(str, args)))

    def drag(self, start, end, button="left"):
        """Down at `start`, moved to `end`, lifted; "right" as Windows makes a finger held still."""
        self._probe("drag", button, *start, *end)

    def tap(self, point):
        self._probe("tap", *point)

    def gestures_of(self, title):
        """What the visible game window of that title answers about touch gestures (see touch_probe)."""
        windows = [w for w in self._probe("gestures") if w["title"] == title]
        check(len(windows) == 1, f"{len(windows)} visible game windows are called {title}")
        return windows[0]


def check_every_finger_its_own_and_no_edge_swipes(window):
    """Fails unless the full-screen window asked for the touch messages and keeps the system's edge swipes off.

    Each is checked where the system can tell: IsTouchWindow from Windows 7
    on (but not under Wine 8, where it answers no for every window and
    RegisterTouchWindow does nothing), the window's property store
    (System.EdgeGesture.DisableTouchWhenFullscreen) where the shell gives
    one that reads values back (Wine 8's takes every value and reads none
    back). Returns what the system answered, for the report.
    """
    title = window["title"]
    if window["touch_window"] is not None and window["wine"] is None:
        check(window["touch_window"], f"{title} did not ask for the touch messages (IsTouchWindow says no)")
    if window["edge_gesture_answer"] == "read":
        check(window["edge_gesture"] is True,
              f"{title} leaves the system's edge swipes on: DisableTouchWhenFullscreen is {window['edge_gesture']}")
    return (f"Wine {window['wine']}: IsTouchWindow {window['touch_window']}, DisableTouchWhenFullscreen "
            f"{window['edge_gesture']} (the window's property store: {window['edge_gesture_answer']})")


def check_gestures_off(window):
    """Fails unless the window's answer and property both turn off press-and-hold, flicks and tap feedback.

    Touch feedback is checked too where the system can tell (Windows 8 and
    later); Wine 8 cannot, and the probe says so with null.
    """
    title = window["title"]
    for what, value in (("the answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS", window["answer"]),
                        ("MicrosoftTabletPenServiceProperty", window["property"])):
        check(value is not None, f"{title} gives no {what}")
        left_on = [name for name, flag in GESTURES_OFF.items() if not value & flag]
        check(not left_on, f"{what} of {title} is {value:#x}, which leaves on: {', '.join(left_on)}")
    if window["feedback_on"] is not None:
        left_on = [FEEDBACK_KINDS.get(kind, str(kind)) for kind in window["feedback_on"]]
        check(not left_on, f"{title} keeps the system's feedback for: {', '.join(left_on)}")

