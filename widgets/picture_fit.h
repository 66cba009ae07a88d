// Where a picture is drawn inside its control's box.
#pragma once

#include "widgets/types.h"

namespace widgets {

struct FitSettings {
    bool Stretch = false;
    bool Proportional = false;
    bool Center = false;
    bool StretchInEnabled = true;
    bool StretchOutEnabled = true;
    bool KeepOriginXWhenClipped = false;
    bool KeepOriginYWhenClipped = false;
};

// The destination rectangle, relative to the box's top-left corner, of a
// picture of size `picture` in a box of size `box`. Empty when the picture
// has no pixels.
Rect FitPicture(Size picture, Size box, const FitSettings& fit);

}  // namespace widgets
