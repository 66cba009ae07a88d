// Reading window descriptions: every name must match, or creating the
// window fails with an error that says where.
#include <gtest/gtest.h>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;

std::string CreationError(const std::string& description) {
    TestApp test(description);
    try {
        test.Create();
    } catch (const std::exception& error) {
        EXPECT_EQ(test.form, nullptr) << "the reference is reset when construction fails";
        return error.what();
    }
    return "";
}

std::string WithFront(const std::string& extra) {
    return std::string(R"(
[[Component]]
Class = "TImage"
Name = "Back"
[[Component]]
Class = "TImage"
Name = "Front"
)") + extra;
}

TEST(Description, RejectsWhatItCannotMatch) {
    const struct {
        std::string description;
        std::string error;
    } cases[] = {
        {WithFront("Colour = 3\n"), "TTESTFORM: TTestForm.Front.Colour: unknown property"},
        {WithFront("OnClick = \"Clickd\"\n"),
         "TTESTFORM: TTestForm.Front.OnClick: handler \"Clickd\" is not published by TTestForm"},
        {WithFront("OnClick = \"Down\"\n"), "TTESTFORM: TTestForm.Front.OnClick: handler \"Down\" does not fit this event"},
        {WithFront("Cursor = \"crCross\"\n"), "TTESTFORM: TTestForm.Front.Cursor: unknown cursor \"crCross\""},
        {WithFront("Left = \"ten\"\n"), "TTESTFORM: TTestForm.Front.Left: a whole number was expected"},
        {WithFront("Picture = \"NO_SUCH_PNG\"\n"),
         "TTESTFORM: TTestForm.Front.Picture: picture resource \"NO_SUCH_PNG\" not found"},
        {WithFront("AnchorSideLeft = { Control = \"Nobody\" }\n"),
         "TTESTFORM: TTestForm: anchor to \"Nobody\", which is no control of this window"},
        {"[[Component]]\nClass = \"TImage\"\nName = \"Back\"\n", "TTESTFORM: TTestForm: no component \"Front\" for the field of that name"},
        {WithFront("[[Component]]\nClass = \"TImage\"\nName = \"front\"\n"), "TTESTFORM: TTestForm.front: a second component of this name"},
        {"[[Component]]\nClass = \"TTimer\"\nName = \"Back\"\n[[Component]]\nClass = \"TImage\"\nName = \"Front\"\n",
         "TTESTFORM: TTestForm: component \"Back\" is not of the field's class"},
        {WithFront("[[Component]]\nClass = \"TEdit\"\nName = \"E\"\n"), "TTESTFORM: TTestForm.E: unknown component class \"TEdit\""},
        {"OnCreate = \"Down\"\n" + WithFront(""), "TTESTFORM: TTestForm.OnCreate: the window binds no such event of its own"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreationError(c.description), c.error);
    }
}

TEST(Description, ASyntaxErrorNamesTheDescription) {
    EXPECT_EQ(CreationError("Left = = 3").rfind("TTESTFORM: ", 0), 0u);
}

TEST(Description, AWindowClassWithoutADescriptionFailsWhenOneIsRequired) {
    platform::HeadlessPlatform system;
    TApplication app(system);
    RequireDerivedFormResource = true;
    TTestForm* form = nullptr;
    try {
        app.CreateForm(form);
        FAIL() << "created without a description";
    } catch (const EResNotFound& error) {
        EXPECT_STREQ(error.what(),
                     "Form resource TTestForm not found. For resourceless forms CreateNew constructor must be used. "
                     "See the global variable RequireDerivedFormResource.");
    }
    EXPECT_EQ(form, nullptr);
}

TEST(Description, BindsFieldsHandlersAndSettings) {
    TestApp test;
    TTestForm& form = test.Create();
    ASSERT_NE(form.Back, nullptr);
    ASSERT_NE(form.Front, nullptr);
    EXPECT_EQ(form.Front->BoundsRect(), (Rect{100, 100, 200, 100}));
    EXPECT_EQ(form.Back->BoundsRect(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(form.Controls().size(), 2u);
    EXPECT_EQ(form.Controls()[1], form.Front);
    auto* timer = dynamic_cast<TTimer*>(form.FindComponent("timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 100u);
    EXPECT_TRUE(timer->Enabled());
}

}  // namespace
