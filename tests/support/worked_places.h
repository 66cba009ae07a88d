// Where every control of the main window lies at the worked screen sizes,
// where the end-of-round dialog shows and which points the benchmarks
// press: the places a person measures on screen, written out rather than
// computed, so that a wrong layout formula cannot be mirrored here. They are
// read from worked_places.toml, which the end-to-end board and the
// benchmarks read too.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// How test failures print a place.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.w << "x" << r.h << " at (" << r.x << "," << r.y << ")";
}

}  // namespace platform

namespace test_support {

struct WorkedPlace {
    std::string control;
    std::vector<platform::Rect> at;  // one place for each of WorkedSizes(), in order

    platform::Rect At(platform::Size screen) const;
};

struct WorkedDialog {
    platform::Size size;
    // The buttons in the dialog's own coordinates.
    platform::Rect play_again;
    platform::Rect finish;
    // Where the dialog shows, centred on the main window, on the screens it was measured on.
    struct Showing {
        platform::Size screen;
        platform::Point at;
    };
    std::vector<Showing> shown;

    platform::Point At(platform::Size screen) const;
};

// A point a press reaches the control of that name at.
struct WorkedPress {
    std::string control;
    platform::Point at;
};

// The screens a person measured on, in the file's order.
const std::vector<platform::Size>& WorkedSizes();
// Every control of the main window with its place at each worked size.
const std::vector<WorkedPlace>& WorkedPlaces();
const WorkedPlace& WorkedPlaceOf(const std::string& control);
// The shortest screen that keeps the design's bug column, in rows: down to
// the lowest bug's bottom and, under it, the exit picture's rows to the
// screen's foot, as the first worked screen, the tall one, shows them.
int DesignColumnRows();
// The bugs by number, in the order they are drawn at home, each over those before it.
const std::vector<int>& BugDrawingOrder();
// The end-of-round dialog at `dpi` pixels per inch.
const WorkedDialog& WorkedDialogAt(int dpi);
// The points the benchmarks press on a screen of that size.
const std::vector<WorkedPress>& WorkedPresses(platform::Size screen);
// Where a neighbour's leg crosses the middle of the body of the bug named.
const std::vector<WorkedPress>& WorkedLegCrossings(platform::Size screen);

}  // namespace test_support
