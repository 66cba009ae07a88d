// Reading window descriptions: every name must match, or creating the
// window fails with an error that says where.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;

// Returns the message that creating the form fails with, or an empty text if it succeeds. A faulty
// description that is accepted therefore shows up as a mismatch with the expected message.
std::string CreationError(const std::string& description) {
    TestApp test(description);
    try {
        test.Create();
    } catch (const std::exception& error) {
        // `Create` has to leave the form pointer null when it throws, or a caller would hold a
        // form that was never finished.
        EXPECT_EQ(test.form, nullptr) << "the reference is reset when construction fails";
        return error.what();
    }
    return "";
}

// Puts `extra` after the two images the form's fields need. In TOML a line belongs to the last
// header above it, so a plain setting lands on Front, while text that starts with its own
// [[Component]] adds a third component. Settings of the window itself must stand before the first
// header, which is why some cases put them in front of this text.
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
    // Each case breaks one thing and expects the full message, with the path down to the component
    // or property. The case with "front" shows that names differing only in upper and lower case
    // count as the same.
    const struct {
        std::string description;
        std::string error;
    } cases[] = {
        {WithFront("Colour = 3\n"), "TTESTFORM: TTestForm.Front.Colour: unknown property"},
        {WithFront("OnClick = \"Clickd\"\n"),
         "TTESTFORM: TTestForm.Front.OnClick: handler \"Clickd\" is not published by TTestForm"},
        {WithFront("OnClick = \"Down\"\n"),
         "TTESTFORM: TTestForm.Front.OnClick: handler \"Down\" does not fit this event"},
        {WithFront("Cursor = \"crCross\"\n"), "TTESTFORM: TTestForm.Front.Cursor: unknown cursor \"crCross\""},
        {WithFront("Left = \"ten\"\n"), "TTESTFORM: TTestForm.Front.Left: a whole number was expected"},
        {WithFront("Picture = \"NO_SUCH_PNG\"\n"),
         "TTESTFORM: TTestForm.Front.Picture: picture resource \"NO_SUCH_PNG\" not found"},
        {WithFront("AnchorSideLeft = { Control = \"Nobody\" }\n"),
         "TTESTFORM: TTestForm: anchor to \"Nobody\", which is no control of this window"},
        {"[[Component]]\nClass = \"TImage\"\nName = \"Back\"\n",
         "TTESTFORM: TTestForm: no component \"Front\" for the field of that name"},
        {WithFront("[[Component]]\nClass = \"TImage\"\nName = \"front\"\n"),
         "TTESTFORM: TTestForm.front: a second component of this name"},
        {"[[Component]]\nClass = \"TTimer\"\nName = \"Back\"\n[[Component]]\nClass = \"TImage\"\nName = \"Front\"\n",
         "TTESTFORM: TTestForm: component \"Back\" is not of the field's class"},
        {WithFront("[[Component]]\nClass = \"TEdit\"\nName = \"E\"\n"),
         "TTESTFORM: TTestForm.E: unknown component class \"TEdit\""},
        {"OnCreate = \"Down\"\n" + WithFront(""),
         "TTESTFORM: TTestForm.OnCreate: the window binds no such event of its own"},
        {"KeyPreview = true\n" + WithFront(""), "TTESTFORM: TTestForm.KeyPreview: key preview is not supported"},
        {"Tag = 1\n" + WithFront(""), "TTESTFORM: TTestForm.Tag: unknown property"},
        {WithFront("[[Component]]\nClass = \"TTimer\"\nName = \"T\"\nVisible = false\n"),
         "TTESTFORM: TTestForm.T.Visible: unknown property"},
        {WithFront("[[Component]]\nClass = \"TTimer\"\nName = \"T\"\nInterval = -1\n"),
         "TTESTFORM: TTestForm.T.Interval: an interval cannot be negative"},
        {WithFront("[[Component]]\nClass = \"TLabel\"\nName = \"L\"\nWordWrap = true\n"),
         "TTESTFORM: TTestForm.L.WordWrap: only a fixed one-line label is supported"},
        {WithFront("[[Component]]\nClass = \"TButton\"\nName = \"B\"\nStretch = true\n"),
         "TTESTFORM: TTestForm.B.Stretch: unknown property"},
        {WithFront("[[Component]]\nClass = \"Tplaysound\"\nName = \"P\"\nPlayStyle = \"psLoud\"\n"),
         "TTESTFORM: TTestForm.P.PlayStyle: unknown play style \"psLoud\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreationError(c.description), c.error);
    }
}

TEST(Description, ASyntaxErrorNamesTheDescription) {
    // Only the start of the message is compared, as the rest is the wording of the TOML parser. A
    // result of 0 from `rfind` with position 0 means that the text begins with the prefix.
    EXPECT_EQ(CreationError("Left = = 3").rfind("TTESTFORM: ", 0), 0u);
}

TEST(Description, AWindowClassWithoutADescriptionFailsWhenOneIsRequired) {
    // Built without `TestApp`, so that no description is registered for the form.
    platform::HeadlessPlatform system;
    TApplication app(system);
    RequireDerivedFormResource = true;
    // The flag is global, so it must go back to false for the tests that follow. The destructor
    // sees to that on every way out of the test, an exception included.
    struct Restore {
        ~Restore() { RequireDerivedFormResource = false; }
    } restore;
    TTestForm* form = nullptr;
    try {
        app.CreateForm(form);
        FAIL() << "created without a description";
    } catch (const EResNotFound& error) {
        EXPECT_STREQ(error.what(),
                     "Form resource TTestForm not found. For resourceless forms CreateNew constructor must be used. "
                     "See the global variable RequireDerivedFormResource.");
    }
    // The form pointer must be null after this failure too.
    EXPECT_EQ(form, nullptr);
}

TEST(Description, EveryClassReadsThePropertiesOfTheClassesItComesFrom) {
    // Tag belongs to every component, Hint to every control.
    const struct {
        const char* kind;
        const char* extra;
    } cases[] = {
        {"TImage", "Hint = \"h\"\n"}, {"TLabel", "Hint = \"h\"\n"}, {"TButton", "Hint = \"h\"\n"}, {"TTimer", ""},
        {"Tplaysound", ""},
    };
    for (const auto& c : cases) {
        // The new component comes last in the description, so `extra` still belongs to it. Timers
        // and players get no Hint line because they are no controls.
        TestApp test(
            WithFront(std::string("[[Component]]\nClass = \"") + c.kind + "\"\nName = \"C\"\nTag = 7\n" + c.extra));
        TTestForm& form = test.Create();
        const TComponent* component = form.FindComponent("C");
        ASSERT_NE(component, nullptr) << c.kind;
        EXPECT_EQ(component->Tag, 7) << c.kind;
        // The cast gives null for a timer or a player, which skips the check of a property they do
        // not have.
        if (const auto* control = dynamic_cast<const TControl*>(component)) {
            EXPECT_EQ(control->Hint, "h") << c.kind;
        }
    }
}

TEST(Description, ThePlayStyleSaysWhetherPlayWaitsForTheSound) {
    // The empty setting covers the default: without a play style, playing does not wait.
    const struct {
        const char* setting;  // a line of the player's description
        bool waits;
    } cases[] = {{"", false}, {"PlayStyle = \"psAsync\"\n", false}, {"PlayStyle = \"psSync\"\n", true}};
    // Play plays only a file that is there.
    const std::string sound = testing::TempDir() + "play_style_test.wav";
    // The stream is a temporary that closes at the end of this statement, so the file is complete,
    // with its one byte, before any player looks for it.
    std::ofstream(sound).put('x');
    for (const auto& c : cases) {
        TestApp test(WithFront(std::string("[[Component]]\nClass = \"Tplaysound\"\nName = \"P\"\n") + c.setting));
        auto* player = dynamic_cast<Tplaysound*>(test.Create().FindComponent("P"));
        ASSERT_NE(player, nullptr);
        player->SoundFile = sound;
        player->Play();
        // Stops the test here if nothing was played, since the next line reads the first call.
        ASSERT_EQ(test.system.sound_calls.size(), 1u) << c.setting;
        EXPECT_EQ(test.system.sound_calls[0].wait, c.waits) << c.setting;
    }
    std::remove(sound.c_str());
}

// Uses the description that `TestApp` brings along, so the numbers below are those of the form the
// other widget tests share.
TEST(Description, BindsFieldsHandlersAndSettings) {
    TestApp test;
    TTestForm& form = test.Create();
    ASSERT_NE(form.Back, nullptr);
    ASSERT_NE(form.Front, nullptr);
    EXPECT_EQ(form.Front->BoundsRect(), (Rect{100, 100, 200, 100}));
    EXPECT_EQ(form.Back->BoundsRect(), (Rect{0, 0, 640, 480}));
    // The timer is a component but no control, so the list holds the two images alone.
    EXPECT_EQ(form.Controls().size(), 2u);
    // Front comes after Back in the list, and with it in the drawing order.
    EXPECT_EQ(form.Controls()[1], form.Front);
    // Asks for "timer" in small letters although the timer tests find the same component as
    // "Timer": looking up a name ignores case.
    auto* timer = dynamic_cast<TTimer*>(form.FindComponent("timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 100u);
    EXPECT_TRUE(timer->Enabled());
}

}  // namespace
