// Rescaling a window designed at one pixel density for a screen of another.
#pragma once

#include <cstdint>

namespace widgets {

class TForm;

// Scales the window, the place and size of every control and the font
// heights by dpi / DesignTimePPI. Sizes and distances round halves to even,
// font heights halves away from zero.
void ScaleForDensity(TForm& form, int dpi);

// round(value * numerator / denominator), halves to even.
int MulDivRoundEven(int64_t value, int64_t numerator, int64_t denominator);

}  // namespace widgets
