// Where every control of the main window lies at the four worked screen
// sizes: the places a person measures on screen, written out rather than
// computed, so that a wrong layout formula cannot be mirrored here.
#pragma once

#include <ostream>
#include <stdexcept>

#include "platform/platform.h"

namespace platform {

// How test failures print a place.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.w << "x" << r.h << " at (" << r.x << "," << r.y << ")";
}

}  // namespace platform

namespace test_support {

struct WorkedPlace {
    const char* control;
    platform::Rect r1920;  // at 1920x1080
    platform::Rect r1366;  // at 1366x768
    platform::Rect r1032;  // at 1032x864, the design size
    platform::Rect r1024;  // at 1024x768

    platform::Rect At(platform::Size screen) const {
        if (screen == platform::Size{1920, 1080}) {
            return r1920;
        }
        if (screen == platform::Size{1366, 768}) {
            return r1366;
        }
        if (screen == platform::Size{1032, 864}) {
            return r1032;
        }
        if (screen == platform::Size{1024, 768}) {
            return r1024;
        }
        throw std::invalid_argument("no worked places for that screen size");
    }
};

inline constexpr WorkedPlace kWorkedPlaces[] = {
    {"ImageBackground", {0, 0, 1920, 1080}, {0, 0, 1366, 768}, {0, 0, 1032, 864}, {0, 0, 1024, 768}},
    {"ImageMain", {584, 165, 752, 748}, {307, 9, 752, 748}, {140, 57, 752, 748}, {136, 9, 752, 748}},
    {"ImageSvet1", {936, 650, 150, 150}, {659, 494, 150, 150}, {492, 542, 150, 150}, {488, 494, 150, 150}},
    {"ImageSvet2", {1070, 463, 150, 150}, {793, 307, 150, 150}, {626, 355, 150, 150}, {622, 307, 150, 150}},
    {"ImageSvet3", {927, 285, 150, 150}, {650, 129, 150, 150}, {483, 177, 150, 150}, {479, 129, 150, 150}},
    {"ImageSvet4", {682, 346, 150, 150}, {405, 190, 150, 150}, {238, 238, 150, 150}, {234, 190, 150, 150}},
    {"ImageSvet5", {679, 583, 150, 150}, {402, 427, 150, 150}, {235, 475, 150, 150}, {231, 427, 150, 150}},
    {"ImageBug1", {1758, 0, 150, 152}, {1204, 0, 150, 152}, {870, 0, 150, 152}, {862, 0, 150, 152}},
    {"ImageBug2", {1758, 152, 150, 152}, {1204, 152, 150, 152}, {870, 152, 150, 152}, {862, 152, 150, 152}},
    {"ImageBug3", {1758, 302, 150, 152}, {1204, 302, 150, 152}, {870, 302, 150, 152}, {862, 302, 150, 152}},
    {"ImageBug4", {1758, 456, 150, 152}, {1204, 456, 150, 152}, {870, 456, 150, 152}, {862, 456, 150, 152}},
    {"ImageBug5", {1758, 608, 150, 152}, {1204, 608, 150, 152}, {870, 608, 150, 152}, {862, 608, 150, 152}},
    {"Image1", {1707, 971, 201, 100}, {1153, 659, 201, 100}, {819, 755, 201, 100}, {811, 659, 201, 100}},
    {"Label1", {176, 8, 1552, 40}, {176, 8, 998, 40}, {176, 8, 664, 40}, {176, 8, 656, 40}},
    {"Image2", {8, 888, 184, 185}, {8, 576, 184, 185}, {8, 672, 184, 185}, {8, 576, 184, 185}},
    {"Image3", {0, 0, 184, 128}, {0, 0, 184, 128}, {0, 0, 184, 128}, {0, 0, 184, 128}},
};

}  // namespace test_support
