// Which control a press at a point reaches: the latest visible control whose
// rectangle holds the point. Where that is a control that takes presses (a
// bug) and others that take presses lie under it there (bugs packed close on
// a short screen), the press goes to the one a child sees there: the one
// whose visible picture covers most of a fingertip's patch around the point,
// not the one whose see-through corner or thin leg happens to lie under the
// very pixel.
#pragma once

#include <vector>

#include "widgets/types.h"

namespace widgets {

class TControl;

// How wide a fingertip's patch is, in pixels: about 7 mm on a screen of
// `dpi` pixels per inch, 40 pixels where the density is not known (0).
int FingertipDiameter(int dpi);

// `controls` in drawing order, the latest on top; `dpi` is asked only where
// controls that take presses overlap at `pos`.
TControl* PressTarget(const std::vector<TControl*>& controls, Point pos, int (*dpi)());

}  // namespace widgets
