// What a window puts on the screen after a change: the changed area composed
// again from every control that shows there, in drawing order, and the same
// pixels as when the whole window was first composed.
#include <gtest/gtest.h>

#include "tests/platform/test_images.h"
#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::test::Rgba;

std::vector<uint8_t> Filled(int width, int height, Rgba colour) {
    return platform::test::encode_png_rgba(width, height,
                                           std::vector<Rgba>(static_cast<size_t>(width) * height, colour));
}

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        form = &test.Create();
        form->Back->SetPicture(back);    // opaque, the whole window
        form->Front->SetPicture(front);  // half transparent, its whole box
        test.app.ShowMainForm();
        test.app.ProcessMessages();
    }
    uint32_t Shown(Point p) const { return test.system.window(form->WindowId()).pixels.at(p.x, p.y); }

    const std::vector<uint8_t> back = Filled(640, 480, {0, 0, 255, 255});
    const std::vector<uint8_t> front = Filled(200, 100, {255, 0, 0, 128});
    TestApp test;
    TTestForm* form = nullptr;
};

TEST_F(Painting, AnAreaUnderAHalfTransparentPictureIsComposedFromEverythingBeneathIt) {
    const uint32_t first_frame = Shown({130, 130});
    ASSERT_NE(first_frame, Shown({50, 50})) << "the half-transparent picture shows over the opaque one";
    // Only the opaque picture may stand in for what lies beneath; drawing
    // the half-transparent one over the old pixels would blend it twice.
    form->InvalidateRect({120, 120, 20, 20});
    test.app.ProcessMessages();
    EXPECT_EQ(Shown({130, 130}), first_frame);
}

TEST_F(Painting, HidingAPictureShowsWhatLiesBeneathIt) {
    const uint32_t beneath = Shown({50, 50});
    form->Front->SetVisible(false);
    test.app.ProcessMessages();
    EXPECT_EQ(Shown({100, 100}), beneath);
    EXPECT_EQ(Shown({299, 199}), beneath);
}

}  // namespace
