// A small window class for widget tests: two pictures and a button, with
// handlers that write what they receive into a log.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "widgets/widgets.h"

namespace widget_tests {

using namespace widgets;

// Gives widget tests a form built from a text description, whose handlers turn each call into one
// line of text that a test can compare in order. TestApp registers the description as a resource,
// and Create has the application make the form from it. The names declared in DeclarePublished are
// the ones the description uses for its components and events, so a rename must be made in both
// places.
class TTestForm : public TForm {
public:
    std::string ClassName() const override { return "TTestForm"; }
    void DeclarePublished(Published& p) override {
        p.Field("Back", Back);
        p.Field("Front", Front);
        p.Handler("Down", this, &TTestForm::Down);
        p.Handler("Up", this, &TTestForm::Up);
        p.Handler("Enter", this, &TTestForm::Enter);
        p.Handler("Leave", this, &TTestForm::Leave);
        p.Handler("Clicked", this, &TTestForm::Clicked);
        p.Handler("Tick", this, &TTestForm::Tick);
    }

    // Null until the form has been created from its description.
    TImage* Back = nullptr;
    TImage* Front = nullptr;
    std::vector<std::string> log;

    // Only a press logs its place, which is relative to the control: 150,150 in the window is
    // 50,50 on Front.
    void Down(TObject* s, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("down " + NameOf(s) + " " + Button(b) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Up(TObject* s, TMouseButton b, TShiftState, int, int) { log.push_back("up " + NameOf(s) + " " + Button(b)); }
    void Enter(TObject* s) { log.push_back("enter " + NameOf(s)); }
    void Leave(TObject* s) { log.push_back("leave " + NameOf(s)); }
    void Clicked(TObject* s) { log.push_back("click " + NameOf(s)); }
    void Tick(TObject*) {
        // Logged before the throw, so a failing tick still shows in the log.
        log.push_back("tick");
        if (fail_ticks) {
            throw std::runtime_error("tick failed");
        }
    }
    bool fail_ticks = false;

private:
    // The sender must be a TComponent, since the result of the cast is used at once.
    static std::string NameOf(TObject* s) { return dynamic_cast<TComponent*>(s)->Name; }
    static std::string Button(TMouseButton b) {
        return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
    }
};

// Back covers the window; Front (later, so on top) sits at 100,100 200x100.
inline const char* const kTestFormDescription = R"(
ClientWidth = 640
ClientHeight = 480

[[Component]]
Class = "TImage"
Name = "Back"
Align = "alClient"
OnMouseDown = "Down"
OnMouseUp = "Up"
OnMouseEnter = "Enter"
OnMouseLeave = "Leave"
OnClick = "Clicked"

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
Class = "TTimer"
Name = "Timer"
Interval = 100
OnTimer = "Tick"
)";

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// An application on the headless back-end with the test window created from `description`.
struct TestApp {
    explicit TestApp(const std::string& description = kTestFormDescription) {
        // Must be in place before Create, which makes the form from it.
        system.resource_overrides["TTESTFORM"] = Bytes(description);
    }
    TTestForm& Create() {
        app.CreateForm(form);
        return *form;
    }
    // Declared before app, which is constructed with it and destroyed before it. The size equals
    // the form's client area, 640 by 480.
    platform::HeadlessPlatform system{{640, 480}};
    TApplication app{system};
    TTestForm* form = nullptr;
};

}  // namespace widget_tests
