// What a window must show, composed from scratch, to hold the presented
// pixels against. No dirty areas and no kept copies of scaled pictures: the
// window's colour, then each control the test says is shown, in drawing
// order, in the box its layout gives it (the whole client area for a control
// aligned to it), its picture decoded and scaled anew by the same scaler.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "widgets/widgets.h"

namespace test_support {

// Whether a control must be on screen in the state under test.
using ShownRule = std::function<bool(const widgets::TControl&)>;

struct ExpectedFrame {
    struct Drawn {
        std::string name;
        platform::Rect box;
    };
    platform::Bitmap pixels;
    std::vector<Drawn> drawn;  // in drawing order

    ExpectedFrame(widgets::TForm& form, const ShownRule& shown);
    // The frame of a window shown over this one, its top-left corner at `at`.
    void Overlay(const ExpectedFrame& above, platform::Point at);
};

// Success, or how the pixels differ: how many, where, the first one's
// colours and the controls that must be drawn there.
testing::AssertionResult SameFrame(const platform::Bitmap& seen, const ExpectedFrame& expected);

}  // namespace test_support
