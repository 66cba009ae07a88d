// The keyboard in a window shown modally: focus order, the focused button,
// and the default and cancel buttons.
#include <gtest/gtest.h>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::Key;

// The smallest form for these tests: two buttons bound to fields by name. `kResource` is the name
// under which `ShowAndPress` registers the description.
class TButtonsForm : public TForm {
public:
    static constexpr const char* kResource = "TBUTTONSFORM";
    std::string ClassName() const override { return "TButtonsForm"; }
    void DeclarePublished(Published& p) override {
        p.Field("Yes", Yes);
        p.Field("No", No);
    }
    TButton* Yes = nullptr;
    TButton* No = nullptr;
};

// Two buttons listed in the opposite of their tab order.
std::string Description(const char* yes_extra, const char* no_extra) {
    // No is listed first but has the later tab order, so a focus that followed the listing would
    // give the wrong result. Each extra text ends the table of its own button, so its settings
    // apply to that button alone.
    return std::string("Position = \"poScreenCenter\"\nClientWidth = 300\nClientHeight = 100\n") +
           "[[Component]]\nClass = \"TButton\"\nName = \"No\"\nModalResult = 2\nTabOrder = 1\n" + no_extra +
           "\n[[Component]]\nClass = \"TButton\"\nName = \"Yes\"\nModalResult = 1\nTabOrder = 0\n" + yes_extra + "\n";
}

// A key pressed with Shift, Alt or neither.
struct Press {
    Key key;
    bool shift = false;
    bool alt = false;
};

// Shows a window of class `Form`, described by `description`, modally;
// presses `keys` once it is up and returns the result.
template <class Form>
TModalResult ShowAndPress(const std::string& description, std::vector<Press> keys) {
    platform::HeadlessPlatform system{{800, 600}};
    system.resource_overrides[Form::kResource] = Bytes(description);
    TApplication app(system);
    Form* form = nullptr;
    app.CreateForm(form);
    system.at(10, [&] {
        EXPECT_EQ(system.window(form->WindowId()).bounds, (Rect{250, 250, 300, 100}));
        for (const Press& press : keys) {
            system.key(press.key, press.shift, press.alt);
        }
    });
    // Whatever the keys leave undecided, Escape on a cancel-less window does not end.
    system.at(500, [&] { form->ModalResult = 99; });
    return form->ShowModal();
}

TEST(Keyboard, DecidesAsThePushButtonsOfAModalWindowDo) {
    const struct {
        const char* what;
        const char* yes_extra;
        const char* no_extra;
        std::vector<Press> keys;
        TModalResult result;
    } cases[] = {
        {"the first tab stop has the focus", "", "", {{Key::Enter, false}}, 1},
        {"space presses the focused button", "", "", {{Key::Space, false}}, 1},
        {"tab moves on in tab order", "", "", {{Key::Tab, false}, {Key::Enter, false}}, 2},
        {"tab wraps round", "", "", {{Key::Tab, false}, {Key::Tab, false}, {Key::Space, false}}, 1},
        {"shift+tab goes back", "", "", {{Key::Tab, true}, {Key::Enter, false}}, 2},
        // The system's window switch, when it reaches the window all the
        // same (a window manager's grab let it through): no step.
        {"alt+tab keeps the focus", "", "", {{Key::Tab, false, true}, {Key::Enter, false}}, 1},
        {"alt+shift+tab keeps the focus", "", "", {{Key::Tab, true, true}, {Key::Enter, false}}, 1},
        {"escape without a cancel button does nothing", "", "", {{Key::Escape, false}}, 99},
        {"escape presses the cancel button", "", "Cancel = true", {{Key::Escape, false}}, 2},
        {"other keys do nothing", "", "", {{Key::Other, false}}, 99},
        {"a button that is no tab stop is skipped", "TabStop = false", "", {{Key::Enter, false}}, 2},
        {"enter without a focus goes to the default button",
         "TabStop = false",
         "TabStop = false\nDefault = true",
         {{Key::Enter, false}},
         2},
        {"a hidden default button answers nothing",
         "TabStop = false",
         "Visible = false\nDefault = true",
         {{Key::Enter, false}},
         99},
        {"enter does not press the cancel button",
         "TabStop = false",
         "TabStop = false\nCancel = true",
         {{Key::Enter, false}},
         99},
        {"escape does not press the default button",
         "TabStop = false",
         "TabStop = false\nDefault = true",
         {{Key::Escape, false}},
         99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowAndPress<TButtonsForm>(Description(c.yes_extra, c.no_extra), c.keys), c.result) << c.what;
    }
}

// Three buttons listed in none of their tab orders. With two, a step the
// wrong way round lands on the same button as the right one.
class TThreeButtonsForm : public TForm {
public:
    // Differs from the name of the two-button form, so `ShowAndPress` registers the right
    // description for each class.
    static constexpr const char* kResource = "TTHREEBUTTONSFORM";
    std::string ClassName() const override { return "TThreeButtonsForm"; }
    void DeclarePublished(Published& p) override {
        p.Field("First", First);
        p.Field("Second", Second);
        p.Field("Third", Third);
    }
    TButton* First = nullptr;
    TButton* Second = nullptr;
    TButton* Third = nullptr;
};

// Listed as Second, Third, First, while the modal results 1, 2 and 3 follow the tab order. The
// result thus says directly which stop had the focus when Enter came.
const char* const kThreeButtons = R"(
Position = "poScreenCenter"
ClientWidth = 300
ClientHeight = 100

[[Component]]
Class = "TButton"
Name = "Second"
ModalResult = 2
TabOrder = 1

[[Component]]
Class = "TButton"
Name = "Third"
ModalResult = 3
TabOrder = 2

[[Component]]
Class = "TButton"
Name = "First"
ModalResult = 1
TabOrder = 0
)";

TEST(Keyboard, TabAndShiftTabWalkThreeButtonsInTabOrder) {
    constexpr Press tab{Key::Tab, false};
    constexpr Press back{Key::Tab, true};
    constexpr Press enter{Key::Enter, false};
    const struct {
        const char* what;
        std::vector<Press> keys;
        TModalResult result;
    } cases[] = {
        {"tab: the second", {tab, enter}, 2},
        {"tab twice: the third", {tab, tab, enter}, 3},
        {"tab three times: round to the first", {tab, tab, tab, enter}, 1},
        {"shift+tab: back round to the third", {back, enter}, 3},
        {"shift+tab twice: the second", {back, back, enter}, 2},
        {"tab twice, shift+tab: back to the second", {tab, tab, back, enter}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowAndPress<TThreeButtonsForm>(kThreeButtons, c.keys), c.result) << c.what;
    }
}

}  // namespace
