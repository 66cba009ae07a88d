// Where every control of the main window lies at the worked screen
// sizes: the places a person measures on screen, written out rather than
// computed, so that a wrong layout formula cannot be mirrored here.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace platform {

// How test failures print a place.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.w << "x" << r.h << " at (" << r.x << "," << r.y << ")";
}

}  // namespace platform

namespace test_support {

// The screens a person measured on: a wide screen, the common laptop, the
// design size, an old square screen, the smallest netbook and the 7-inch
// touch panel. All but the first are too short for the design's bug column
// (869 rows), which closes up there; the panel is too short for the flower
// too (600 rows), which shrinks with it.
inline constexpr platform::Size kWorkedSizes[] = {{1920, 1080}, {1366, 768}, {1032, 864},
                                                  {1024, 768},  {1024, 600}, {800, 480}};
inline constexpr int kWorkedSizeCount = sizeof kWorkedSizes / sizeof kWorkedSizes[0];

struct WorkedPlace {
    const char* control;
    platform::Rect at[kWorkedSizeCount];  // one place for each of kWorkedSizes, in order

    platform::Rect At(platform::Size screen) const {
        for (int i = 0; i < kWorkedSizeCount; ++i) {
            if (kWorkedSizes[i] == screen) {
                return at[i];
            }
        }
        throw std::invalid_argument("no worked places for that screen size");
    }
};

// clang-format off
inline constexpr WorkedPlace kWorkedPlaces[] = {
    //                 1920x1080             1366x768              1032x864             1024x768             1024x600             800x480
    {"ImageBackground", {{0, 0, 1920, 1080},   {0, 0, 1366, 768},    {0, 0, 1032, 864},   {0, 0, 1024, 768},   {0, 0, 1024, 600},   {0, 0, 800, 480}}},
    // At 480 rows the flower and its slots are drawn at 480/600 of their size;
    // at 800 wide the caption's box widens to its line's 450 pixels.
    {"ImageMain",       {{584, 165, 752, 748}, {307, 9, 752, 748},   {140, 57, 752, 748}, {136, 9, 752, 748},  {136, -75, 752, 748}, {99, -60, 602, 598}}},
    {"ImageSvet1",      {{936, 650, 150, 150}, {659, 494, 150, 150}, {492, 542, 150, 150}, {488, 494, 150, 150}, {488, 410, 150, 150}, {381, 328, 120, 120}}},
    {"ImageSvet2",      {{1070, 463, 150, 150}, {793, 307, 150, 150}, {626, 355, 150, 150}, {622, 307, 150, 150}, {622, 223, 150, 150}, {488, 178, 120, 120}}},
    {"ImageSvet3",      {{927, 285, 150, 150}, {650, 129, 150, 150}, {483, 177, 150, 150}, {479, 129, 150, 150}, {479, 45, 150, 150}, {373, 36, 120, 120}}},
    {"ImageSvet4",      {{682, 346, 150, 150}, {405, 190, 150, 150}, {238, 238, 150, 150}, {234, 190, 150, 150}, {234, 106, 150, 150}, {177, 85, 120, 120}}},
    {"ImageSvet5",      {{679, 583, 150, 150}, {402, 427, 150, 150}, {235, 475, 150, 150}, {231, 427, 150, 150}, {231, 343, 150, 150}, {175, 274, 120, 120}}},
    // Under 869 rows the bug column closes up so that the exit picture covers
    // no bug: the bottom bug rests on it, and bugs 1, 3 and 5 show equal strips.
    // Under 600 rows it goes by the bugs' shells: bug 1's feelers at the top
    // edge, bug 5's legs behind the exit picture, 62 rows of shell for bugs 1,
    // 3 and 5 at 480.
    {"ImageBug1",       {{1758, 0, 150, 152},  {1204, 0, 150, 152},   {870, 0, 150, 152},   {862, 0, 150, 152},   {862, 0, 150, 152},   {638, -17, 150, 152}}},
    {"ImageBug2",       {{1758, 152, 150, 152}, {1204, 118, 150, 152}, {870, 150, 150, 152}, {862, 118, 150, 152}, {862, 62, 150, 152},  {638, 37, 150, 152}}},
    {"ImageBug3",       {{1758, 302, 150, 152}, {1204, 268, 150, 152}, {870, 300, 150, 152}, {862, 268, 150, 152}, {862, 212, 150, 152}, {638, 131, 150, 152}}},
    {"ImageBug4",       {{1758, 456, 150, 152}, {1204, 388, 150, 152}, {870, 452, 150, 152}, {862, 388, 150, 152}, {862, 276, 150, 152}, {638, 193, 150, 152}}},
    {"ImageBug5",       {{1758, 608, 150, 152}, {1204, 507, 150, 152}, {870, 603, 150, 152}, {862, 507, 150, 152}, {862, 339, 150, 152}, {638, 261, 150, 152}}},
    {"Image1",          {{1707, 971, 201, 100}, {1153, 659, 201, 100}, {819, 755, 201, 100}, {811, 659, 201, 100}, {811, 491, 201, 100}, {587, 371, 201, 100}}},
    {"Label1",          {{176, 8, 1552, 40},   {176, 8, 998, 40},     {176, 8, 664, 40},    {176, 8, 656, 40},    {176, 8, 656, 40},    {167, 8, 450, 40}}},
    {"Image2",          {{8, 888, 184, 185},   {8, 576, 184, 185},    {8, 672, 184, 185},   {8, 576, 184, 185},   {8, 408, 184, 185},   {8, 288, 184, 185}}},
    {"Image3",          {{0, 0, 184, 128},     {0, 0, 184, 128},      {0, 0, 184, 128},     {0, 0, 184, 128},     {0, 0, 184, 128},     {0, 0, 184, 128}}},
};
// clang-format on

inline const WorkedPlace& WorkedPlaceOf(const std::string& control) {
    for (const auto& place : kWorkedPlaces) {
        if (control == place.control) {
            return place;
        }
    }
    throw std::invalid_argument("no worked places for " + control);
}

}  // namespace test_support
