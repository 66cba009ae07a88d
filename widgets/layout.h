// Places controls for the window's client size: client alignment, anchors to
// the window's edges, anchors to a sibling's side with border spacing, and
// proportional centring for controls anchored on neither side; each control's
// size and border spacings at its layout scale.
#pragma once

#include "widgets/types.h"

namespace widgets {

class TForm;
class TControl;

// Places every visible control of `form` for its current client size.
void AlignControls(TForm& form);

// Places one control (and, first, the siblings it is anchored to).
void AlignControl(TForm& form, TControl& control);

// Where the layout would put `control` for the form's client size had code
// never moved it: its place by its design rectangle.
Rect DesignPlace(TForm& form, const TControl& control);

// round(value * numerator / denominator), halves away from zero.
int MulDivRound(int64_t value, int64_t numerator, int64_t denominator);

}  // namespace widgets
