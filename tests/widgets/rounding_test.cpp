// The two roundings of the layout: halves away from zero for proportional
// places and font heights, halves to even for density-scaled sizes.
#include <gtest/gtest.h>

#include "widgets/density.h"
#include "widgets/layout.h"

namespace {

TEST(Rounding, HalvesAwayFromZero) {
    const struct {
        int64_t value, num, den;
        int result;
    } cases[] = {
        {1080, 431, 864, 539},                         // 538.75
        {1, 1, 2, 1},                                  // 0.5
        {3, 1, 2, 2},                                  // 1.5
        {-1, 1, 2, -1},                                // -0.5
        {-25, 96, 120, -20},    {-25, 150, 120, -31},  // -31.25
        {-25, 132, 120, -28},                          // -27.5
        {1365, 516, 1032, 683},                        // 682.5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::MulDivRound(c.value, c.num, c.den), c.result) << c.value << "*" << c.num << "/" << c.den;
    }
}

// A half goes to the even neighbour, so 3/2 and 5/2 both give 2, and -1/2 gives 0. Other fractions
// go to the nearest number: 403 * 144 / 120 = 483.6 gives 484.
TEST(Rounding, HalvesToEven) {
    const struct {
        int64_t value, num, den;
        int result;
    } cases[] = {
        {1, 1, 2, 0},         {3, 1, 2, 2},         {5, 1, 2, 2},       {-1, 1, 2, 0},
        {-3, 1, 2, -2},       {224, 96, 120, 179},  {8, 96, 120, 6},    {12, 96, 120, 10},
        {622, 144, 120, 746}, {403, 144, 120, 484}, {10, 150, 120, 12},  // 12.5 -> 12
    };
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::MulDivRoundEven(c.value, c.num, c.den), c.result) << c.value << "*" << c.num << "/" << c.den;
    }
}

}  // namespace
