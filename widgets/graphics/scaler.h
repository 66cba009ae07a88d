// Resampling of premultiplied pictures to the size they are drawn at.
#pragma once

#include "platform/platform.h"

namespace widgets {

// Returns `src` resampled to `width` x `height`. Shrinking averages every
// source pixel a destination pixel covers (area average); enlarging
// interpolates linearly; each axis decides for itself, so one may shrink
// while the other grows. Works on premultiplied pixels, so transparent
// neighbours never darken an edge; a fully opaque picture stays fully opaque.
// A size equal to the source copies it; a zero size gives an empty bitmap and
// an empty source a transparent one. Throws std::invalid_argument for a
// negative size.
platform::Bitmap scale_bitmap(const platform::Bitmap& src, int32_t width, int32_t height);

}  // namespace widgets
