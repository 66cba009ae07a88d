// Where a picture is drawn in its box, for each combination of settings.
#include <gtest/gtest.h>

#include "widgets/picture_fit.h"

namespace {

using widgets::FitPicture;
using widgets::FitSettings;
using widgets::Rect;
using widgets::Size;

// Checks FitPicture against a table: each row gives a picture size, a box size and settings, and
// names the left, top, width and height the picture must be drawn with. Fit builds the settings,
// so a row spells out only the switches that differ from the defaults. Of these, stretch_in
// permits shrinking and stretch_out permits enlarging, while keep_origin fills the last two fields
// of FitSettings together.
FitSettings Fit(bool stretch, bool proportional, bool center, bool stretch_in = true, bool stretch_out = true,
                bool keep_origin = false) {
    return {stretch, proportional, center, stretch_in, stretch_out, keep_origin, keep_origin};
}

TEST(FitPicture, FollowsTheFittingRules) {
    const struct {
        const char* what;
        Size picture, box;
        FitSettings fit;
        // Relative to the box, so a centred picture larger than its box has a negative place: 600
        // in 300 starts at (300 - 600) / 2 = -150. Proportional sizes drop the fraction: for
        // 307x329 in 184x185 the height limits, and 185 * 307 / 329 = 172.6 gives a width of 172.
        // Centring drops it too, toward zero: (150 - 285) / 2 = -67.5 gives -67, not -68.
        Rect drawn;
    } cases[] = {
        {"background stretched to the screen", {3000, 2000}, {1366, 768}, Fit(true, false, false), {0, 0, 1366, 768}},
        {"flower fills its box", {1503, 1504}, {752, 748}, Fit(true, false, false), {0, 0, 752, 748}},
        {"marker shrinks, offset 0", {285, 285}, {150, 150}, Fit(true, false, true, true, false), {0, 0, 150, 150}},
        {"bug fills its box", {285, 285}, {150, 152}, Fit(true, false, false), {0, 0, 150, 152}},
        {"exit picture unscaled", {201, 100}, {201, 100}, Fit(true, true, false), {0, 0, 201, 100}},
        {"card keeps its shape", {307, 329}, {184, 185}, Fit(true, true, false), {0, 0, 172, 185}},
        {"emblem keeps its shape", {400, 280}, {184, 128}, Fit(true, true, false), {0, 0, 184, 128}},
        {"dialog picture across the width", {500, 249}, {622, 403}, Fit(true, true, false), {0, 0, 622, 309}},
        {"dialog picture at 96 ppi", {500, 249}, {498, 322}, Fit(true, true, false), {0, 0, 498, 248}},
        {"no stretch: natural size", {100, 50}, {300, 300}, Fit(false, false, false), {0, 0, 100, 50}},
        {"no stretch, larger, proportional shrinks", {600, 300}, {300, 300}, Fit(false, true, false), {0, 0, 300, 150}},
        {"no stretch, smaller, proportional keeps size",
         {100, 50},
         {300, 300},
         Fit(false, true, true),
         {100, 125, 100, 50}},
        {"enlarging forbidden", {100, 50}, {300, 300}, Fit(true, false, true, true, false), {100, 125, 100, 50}},
        {"shrinking forbidden", {600, 600}, {300, 300}, Fit(true, false, true, false, true), {-150, -150, 600, 600}},
        {"shrinking forbidden, origin kept",
         {600, 600},
         {300, 300},
         Fit(true, false, true, false, true, true),
         {0, 0, 600, 600}},
        {"keep origin acts only with centre",
         {600, 600},
         {300, 300},
         Fit(true, false, false, false, true, true),
         {0, 0, 600, 600}},
        {"one side larger counts as larger",
         {400, 100},
         {300, 300},
         Fit(true, false, true, false, false),
         {-50, 100, 400, 100}},
        {"empty picture draws nothing", {0, 10}, {300, 300}, Fit(true, false, false), {0, 0, 0, 0}},
        {"centring truncates toward zero", {285, 285}, {150, 151}, Fit(false, false, true), {-67, -67, 285, 285}},
    };
    for (const auto& c : cases) {
        // A mismatch does not stop the loop, so one run reports each failing row by its
        // description.
        EXPECT_EQ(FitPicture(c.picture, c.box, c.fit), c.drawn) << c.what;
    }
}

}  // namespace
