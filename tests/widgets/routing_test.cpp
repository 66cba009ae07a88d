// Mouse routing inside a window: who gets the press, who keeps the mouse,
// and the order of enter and leave.
#include <gtest/gtest.h>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::MouseButton;
using Log = std::vector<std::string>;

// Drives simulated mouse and finger input through the headless system into the test form, then
// compares the form's log of handler calls, in order, with the expected one. The mouse tests share
// this fixture, whose helpers process the pending messages after every input, so the handlers have
// run before the next step. SetUp leaves the mouse over Back with an empty log, which is why a
// first move onto Front logs "leave Back". The touch test builds its own application for each case
// instead.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        form = &test.Create();
        test.app.ShowMainForm();
        // 10,10 lies outside Front, which begins at 100,100, so the mouse starts over Back. The
        // log is cleared afterwards to drop whatever showing the form and this first move wrote.
        Move({10, 10});
        form->log.clear();
    }
    void Move(Point p) {
        test.system.move_to(p);
        test.app.ProcessMessages();
    }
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

TEST_F(Routing, LeaveComesBeforeEnter) {
    Move({150, 150});
    Move({20, 20});
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "leave Front", "enter Back"}));
}

// Front covers 100 to 299 across and 100 to 199 down, so 500,400 and 600,10 are both outside it.
// The moves out, back and out again log nothing while the button is held. The leave and enter they
// would have caused come once, after the "up", and no click follows because the release is off
// Front.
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

// The first press and release both fall on Front and log a click after the "up". The second
// release falls at 400,400, over Back, so neither control logs a click.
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

// The right button began the hold, so the left one coming up does not end it; leave and enter wait
// for the right release. The left press at 400,400 is reported relative to Front, whose corner is
// at 100,100, hence 300,300.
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

// With Front hidden, 150,150 hits Back, where the mouse already was, so no enter or leave is
// logged. The coordinates stay 150,150 because Back starts at the window's corner.
TEST_F(Routing, HiddenControlsAreNeitherHitNorKeepTheMouse) {
    form->Front->SetVisible(false);
    Move({150, 150});
    Press();
    Release();
    EXPECT_EQ(form->log, (Log{"down Back left 150,150", "up Back left", "click Back"}));
}

TEST_F(Routing, LeavingTheWindowLeavesTheHoveredControl) {
    Move({150, 150});
    // The event is built by hand and given straight to the form. Front gets its leave, and no
    // control gets an enter in return.
    platform::Event e;
    e.type = platform::Event::Type::MouseLeftWindow;
    e.window = form->WindowId();
    form->HandleEvent(e);
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "leave Front"}));
}

// Fingers: the system hands the first finger on the screen to the program
// as the left button and leaves the others out. A finger's press holds the
// pressed control until the lift like the mouse's, but never asks the system
// for a capture, which under X swallows the rest of the touch sequence.
TEST(TouchRouting, AFingerPlaysAsTheMouseWithoutASystemCapture) {
    // The kind decides which fields count: a mouse move reads only the place, a lift only the
    // finger, and a mouse press or release neither, acting where the mouse last moved.
    struct Step {
        enum Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp } kind;
        int finger = 1;
        Point at{};
    };
    using S = Step;
    const struct {
        const char* name;
        // Places are in window coordinates. A finger moved to 250,150 is still on Front, which
        // ends at 299, so its lift makes a click; one moved to 500,400 gets none. After a tap
        // Front stays the hovered control, so its leave comes only when the next finger lands on
        // Back.
        std::vector<Step> steps;
        Log log;
        bool system_capture;  // whether the system was asked for one meanwhile
    } cases[] = {
        {"a tap is a click",
         {{S::FingerDown, 1, {150, 150}}, {S::FingerUp, 1}},
         {"leave Back", "enter Front", "down Front left 50,50", "up Front left", "click Front"},
         false},
        {"a finger's drag keeps the pressed control until the lift, wherever it lifts",
         {{S::FingerDown, 1, {150, 150}}, {S::FingerMove, 1, {500, 400}}, {S::FingerUp, 1}},
         {"leave Back", "enter Front", "down Front left 50,50", "up Front left", "leave Front", "enter Back"},
         false},
        {"a second finger, down, moving and up meanwhile, changes nothing",
         {{S::FingerDown, 1, {150, 150}},
          {S::FingerDown, 2, {500, 400}},
          {S::FingerMove, 2, {20, 20}},
          {S::FingerUp, 2},
          {S::FingerMove, 1, {250, 150}},
          {S::FingerUp, 1}},
         {"leave Back", "enter Front", "down Front left 50,50", "up Front left", "click Front"},
         false},
        {"a finger lifted before a second one lands: the second one is the pointer",
         {{S::FingerDown, 1, {150, 150}}, {S::FingerUp, 1}, {S::FingerDown, 2, {500, 400}}, {S::FingerUp, 2}},
         {"leave Back", "enter Front", "down Front left 50,50", "up Front left", "click Front", "leave Front",
          "enter Back", "down Back left 500,400", "up Back left", "click Back"},
         false},
        {"the mouse still takes the system's capture",
         {{S::MouseMove, 1, {150, 150}}, {S::MouseDown}, {S::MouseMove, 1, {500, 400}}, {S::MouseUp}},
         {"leave Back", "enter Front", "down Front left 50,50", "up Front left", "leave Front", "enter Back"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each case, so that no hover, held button or capture carries over
        // from the case before.
        TestApp test;
        TTestForm& form = test.Create();
        test.app.ShowMainForm();
        test.system.move_to({10, 10});
        test.app.ProcessMessages();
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
            }
            test.app.ProcessMessages();
            // Remembered across the steps, because a capture taken by the press is already gone
            // when the last step ends.
            captured = captured || test.system.captured();
        }
        EXPECT_EQ(form.log, c.log);
        EXPECT_EQ(captured, c.system_capture);
        EXPECT_FALSE(test.system.captured()) << "a capture outlived the press";
    }
}

}  // namespace
