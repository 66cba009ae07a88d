// Mouse routing inside a window: who gets the press, who keeps the mouse,
// and the order of enter and leave.
#include <gtest/gtest.h>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::MouseButton;
using Log = std::vector<std::string>;

// Each test gets a fresh application and window, feeds mouse events through the helpers below and
// compares the form's log with the whole expected sequence, so an extra or misplaced event fails
// as surely as a missing one.
class Routing : public ::testing::Test {
protected:
    // The pointer is put over Back and the log cleared afterwards, so Back counts as entered
    // already. That is why a first move onto Front logs "leave Back" before "enter Front".
    void SetUp() override {
        form = &test.Create();
        test.app.ShowMainForm();
        Move({10, 10});
        form->log.clear();
    }
    // The messages are processed after each event, here and in Press and Release, so that every
    // step is routed before the next one is made.
    void Move(Point p) {
        test.system.move_to(p);
        test.app.ProcessMessages();
    }
    // Takes no place: the press lands wherever the last Move left the pointer.
    void Press(MouseButton b = MouseButton::Left) {
        test.system.press(b);
        test.app.ProcessMessages();
    }
    void Release(MouseButton b = MouseButton::Left) {
        test.system.release(b);
        test.app.ProcessMessages();
    }
    TestApp test;
    TTestForm* form = nullptr;
};

// (150,150) lies in Front's box, which starts at (100,100) and is 200 by 100; (20,20) lies outside
// it, on Back.
TEST_F(Routing, LeaveComesBeforeEnter) {
    Move({150, 150});
    Move({20, 20});
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "leave Front", "enter Back"}));
}

// The pointer goes out of Front, back in and out again while the button is down, and none of it is
// logged. The hover catches up after the release: "leave Front" and "enter Back" follow "up
// Front". Places are logged relative to the control, so 150 less Front's 100 gives 50.
TEST_F(Routing, ThePressedControlKeepsTheMouseAndGetsNoEnterOrLeave) {
    Move({150, 150});
    Press();
    Move({500, 400});
    Move({150, 150});
    Move({600, 10});
    Release();
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "down Front left 50,50", "up Front left", "leave Front",
                              "enter Back"}));
}

// The second press is released over Back at (400,400). Front still gets the up, as it holds the
// mouse, but neither Front nor Back gets a click.
TEST_F(Routing, AClickNeedsThePressAndTheReleaseOnTheSameControl) {
    Move({150, 150});
    Press();
    Release();
    Press();
    Move({400, 400});
    Release();
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "down Front left 50,50", "up Front left", "click Front",
                              "down Front left 50,50", "up Front left", "leave Front", "enter Back"}));
}

// The left press at (400,400) is logged as 300,300 on Front, a place outside its 200 by 100 box,
// because the right button's press still holds the mouse. Releasing the left button does not end
// that hold: the right button's up goes to Front too, and only then does the hover move on.
TEST_F(Routing, AnyButtonCapturesUntilThatButtonComesUp) {
    Move({150, 150});
    Press(MouseButton::Right);
    Move({400, 400});
    Press(MouseButton::Left);  // still goes to the control holding the mouse
    Release(MouseButton::Left);
    Release(MouseButton::Right);
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "down Front right 50,50", "down Front left 300,300",
                              "up Front left", "up Front right", "leave Front", "enter Back"}));
    EXPECT_FALSE(test.system.captured());
}

// With Front hidden, the same point hits Back and is logged as 150,150, since Back starts at the
// window's corner. No enter is logged because the pointer was on Back already.
TEST_F(Routing, HiddenControlsAreNeitherHitNorKeepTheMouse) {
    form->Front->SetVisible(false);
    Move({150, 150});
    Press();
    Release();
    EXPECT_EQ(form->log, (Log{"down Back left 150,150", "up Back left", "click Back"}));
}

TEST_F(Routing, LeavingTheWindowLeavesTheHoveredControl) {
    Move({150, 150});
    platform::Event e;
    e.type = platform::Event::Type::MouseLeftWindow;
    e.window = form->WindowId();
    // Handed straight to the form, so there are no messages to process. Front is left and nothing
    // is entered in its place.
    form->HandleEvent(e);
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "leave Front"}));
}

// Fingers: each is a pointer of its own. The pointer whose press took a
// control holds it until its release, and meanwhile no other pointer changes
// anything; a finger holds only a control that answers presses, so fingers
// resting on the rest of the window stand in no one's way. A finger has no
// hover: it enters what it lands on, and its lift leaves nothing. Only a
// finger on its own clicks. A finger never asks the system for a capture,
// which under X swallows the rest of the touch sequence.
// Back answers nothing here (a meadow); Front and Side answer the mouse.
const char* const kTouchFormDescription = R"(
ClientWidth = 640
ClientHeight = 480

[[Component]]
Class = "TImage"
Name = "Back"
Align = "alClient"

[[Component]]
Class = "TImage"
Name = "Front"
Left = 100
Top = 100
Width = 200
Height = 100
OnMouseDown = "Down"
OnMouseUp = "Up"
OnMouseEnter = "Enter"
OnMouseLeave = "Leave"
OnClick = "Clicked"

[[Component]]
Class = "TImage"
Name = "Side"
Left = 400
Top = 100
Width = 200
Height = 100
OnMouseDown = "Down"
OnMouseUp = "Up"
OnMouseEnter = "Enter"
OnMouseLeave = "Leave"
OnClick = "Clicked"
)";

TEST(TouchRouting, EveryFingerCountsOnePointerHoldsAtATime) {
    // The place comes last, so steps that need none can omit it: a release happens where the
    // pointer already is. Mouse steps that give a place write 1 for the finger merely to reach
    // that field, and it is not read.
    struct Step {
        enum Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, Wait } kind;
        int finger = 1;  // the milliseconds, for Wait
        Point at{};
    };
    using S = Step;
    // Both front and side lie 50,50 inside their boxes: 150 less 100, and 450 less 400 across. The
    // other two points lie on Back, which has no handlers here and so adds nothing to the log.
    constexpr Point front{150, 150};
    constexpr Point side{450, 150};
    constexpr Point meadow{20, 20};
    constexpr Point elsewhere{500, 400};
    // The waits decide whether a tap counts as a finger on its own. One landing 100 ms after
    // another finger clicks nothing, while one landing 300 ms after the last of three resting
    // fingers clicks, though they are all still down.
    const struct {
        const char* name;
        std::vector<Step> steps;
        Log log;
        // True only where the mouse itself takes a control. A mouse press made while a finger
        // holds one is ignored and must ask for no capture either.
        bool system_capture;  // whether the system was asked for one meanwhile
    } cases[] = {
        {"a tap enters, presses and clicks",
         {{S::FingerDown, 1, front}, {S::FingerUp, 1}},
         {"enter Front", "down Front left 50,50", "up Front left", "click Front"},
         false},
        {"a drag keeps the pressed control until the lift, wherever it lifts, and leaves nothing",
         {{S::FingerDown, 1, front}, {S::FingerMove, 1, elsewhere}, {S::FingerUp, 1}},
         {"enter Front", "down Front left 50,50", "up Front left"},
         false},
        {"a second tap on the same control enters and presses it again",
         {{S::FingerDown, 1, front}, {S::FingerUp, 1}, {S::Wait, 300}, {S::FingerDown, 2, front}, {S::FingerUp, 2}},
         {"enter Front", "down Front left 50,50", "up Front left", "click Front", "enter Front",
          "down Front left 50,50", "up Front left", "click Front"},
         false},
        {"a hand resting where nothing answers holds nothing: another finger taps and clicks",
         {{S::FingerDown, 1, meadow},
          {S::FingerDown, 2, {30, 300}},
          {S::FingerDown, 3, {60, 320}},
          {S::Wait, 300},
          {S::FingerDown, 4, front},
          {S::FingerMove, 1, side},
          {S::FingerUp, 4},
          {S::FingerUp, 1},
          {S::FingerUp, 2},
          {S::FingerUp, 3}},
         {"enter Front", "down Front left 50,50", "up Front left", "click Front"},
         false},
        {"the holding finger keeps its control: another presses, moves and lifts for nothing",
         {{S::FingerDown, 1, front},
          {S::FingerDown, 2, side},
          {S::FingerMove, 2, front},
          {S::FingerUp, 2},
          {S::FingerMove, 1, {250, 150}},
          {S::FingerUp, 1}},
         {"enter Front", "down Front left 50,50", "up Front left"},
         false},
        {"a finger already down when the holder lifts does nothing; its next press does",
         {{S::FingerDown, 1, front},
          {S::Wait, 5},
          {S::FingerDown, 2, side},
          {S::FingerUp, 1},
          {S::FingerMove, 2, {460, 160}},
          {S::FingerUp, 2},
          {S::Wait, 300},
          {S::FingerDown, 2, side},
          {S::FingerUp, 2}},
         {"enter Front", "down Front left 50,50", "up Front left", "enter Side", "down Side left 50,50", "up Side left",
          "click Side"},
         false},
        {"a finger landing with a hand clicks nothing",
         {{S::FingerDown, 1, meadow}, {S::Wait, 100}, {S::FingerDown, 2, front}, {S::FingerUp, 2}},
         {"enter Front", "down Front left 50,50", "up Front left"},
         false},
        {"a hand laid on a control clicks nothing when it lifts",
         {{S::FingerDown, 1, front}, {S::FingerDown, 2, {160, 180}}, {S::FingerUp, 2}, {S::FingerUp, 1}},
         {"enter Front", "down Front left 50,50", "up Front left"},
         false},
        {"while the mouse holds a control, fingers change nothing",
         {{S::MouseMove, 1, front},
          {S::MouseDown},
          {S::FingerDown, 1, side},
          {S::FingerMove, 1, front},
          {S::FingerUp, 1},
          {S::MouseMove, 1, elsewhere},
          {S::MouseUp}},
         {"enter Front", "down Front left 50,50", "up Front left", "leave Front"},
         true},
        {"while a finger holds a control, the mouse changes nothing",
         {{S::MouseMove, 1, side},
          {S::FingerDown, 1, front},
          {S::MouseMove, 1, {160, 160}},
          {S::MouseDown},
          {S::MouseMove, 1, elsewhere},
          {S::MouseUp},
          {S::FingerUp, 1},
          {S::MouseMove, 1, {510, 400}}},
         {"enter Side", "enter Front", "down Front left 50,50", "up Front left", "click Front", "leave Side"},
         false},
        {"the mouse still takes the system's capture",
         {{S::MouseMove, 1, front}, {S::MouseDown}, {S::MouseMove, 1, elsewhere}, {S::MouseUp}},
         {"enter Front", "down Front left 50,50", "up Front left", "leave Front"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so no finger, hold or hover carries over from the one
        // before.
        TestApp test(kTouchFormDescription);
        TTestForm& form = test.Create();
        test.app.ShowMainForm();
        test.system.move_to({10, 10});
        test.app.ProcessMessages();
        // Puts a second between the setup and the first step, well over the 300 ms after which the
        // cases expect a tap to click.
        test.system.advance(1000);
        form.log.clear();
        bool captured = false;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case S::MouseMove: test.system.move_to(step.at); break;
            case S::MouseDown: test.system.press(); break;
            case S::MouseUp: test.system.release(); break;
            case S::FingerDown: test.system.finger_down(step.finger, step.at); break;
            case S::FingerMove: test.system.finger_move(step.finger, step.at); break;
            case S::FingerUp: test.system.finger_up(step.finger); break;
            case S::Wait: test.system.advance(static_cast<uint64_t>(step.finger)); break;
            }
            test.app.ProcessMessages();
            // Gathered after every step, because the capture is gone again once the button is up
            // and a look at the end would miss it.
            captured = captured || test.system.captured();
        }
        EXPECT_EQ(form.log, c.log);
        EXPECT_EQ(captured, c.system_capture);
        EXPECT_FALSE(test.system.captured()) << "a capture outlived the press";
    }
}

// The pointer the program reads is the finger's while a finger holds a
// control, wherever the mouse is; the mouse's otherwise.
TEST(TouchRouting, ThePointersPlaceIsTheHoldingFingersWhileItHoldsAControl) {
    TestApp test(kTouchFormDescription);
    test.Create();
    test.app.ShowMainForm();
    test.system.move_to({10, 10});
    test.system.finger_down(1, {20, 300});  // on the meadow: holds nothing
    test.app.ProcessMessages();
    // The finger on the meadow is down but holds nothing, so the mouse's place still counts.
    EXPECT_EQ(MouseCursorPos(), (Point{10, 10}));
    test.system.finger_down(2, {150, 150});
    // (333,222) is outside Front's box; the finger goes on holding Front there, and its place is
    // still the one reported.
    test.system.finger_move(2, {333, 222});
    // The mouse moves after the finger does, so reporting simply the latest pointer to move would
    // give (600,20) below and fail.
    test.system.move_to({600, 20});
    test.app.ProcessMessages();
    EXPECT_EQ(MouseCursorPos(), (Point{333, 222}));
    test.system.finger_up(2);
    test.app.ProcessMessages();
    // The mouse has not moved since the lift: the place it reached while the finger was holding
    // was kept, and now counts again.
    EXPECT_EQ(MouseCursorPos(), (Point{600, 20}));
}

}  // namespace
