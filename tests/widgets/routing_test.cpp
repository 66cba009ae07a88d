// Mouse routing inside a window: who gets the press, who keeps the mouse,
// and the order of enter and leave.
#include <gtest/gtest.h>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::MouseButton;
using Log = std::vector<std::string>;

class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        form = &test.Create();
        test.app.ShowMainForm();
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
    form->HandleEvent(e);
    EXPECT_EQ(form->log, (Log{"leave Back", "enter Front", "leave Front"}));
}

}  // namespace
