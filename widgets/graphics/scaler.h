// TEAM NOTE (remove this line when you finish): before writing anything, read widgets/graphics/TEAM_RULES.md, the house rules for this task; delete that file when you are done.
// Resampling of premultiplied pictures to the size they are drawn at.
#pragma once

#include "platform/platform.h"

namespace widgets {

// Returns `src` resampled to `width` x `height`. Shrinking averages every
// source pixel a destination pixel covers (area average); enlarging
// interpolates linearly. Works on premultiplied pixels, so transparent
// neighbours never darken an edge. A size equal to the source copies it.
platform::Bitmap scale_bitmap(const platform::Bitmap& src, int32_t width, int32_t height);

}  // namespace widgets
