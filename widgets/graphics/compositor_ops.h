// The few pixel operations the compositor is made of, on premultiplied
// 0xAARRGGBB pixels.
#pragma once

#include "platform/platform.h"

namespace widgets {

// Fills `area` (clipped to `dst`) with one premultiplied colour, replacing
// what was there (no blending).
void fill_rect(const platform::Canvas& dst, platform::Rect area, uint32_t colour);

// Draws `src` with its top-left corner at `origin` over `dst` ("over"
// operator: dst = src + dst * (255 - src alpha) / 255, rounded to nearest),
// touching only pixels inside `clip` (and inside `dst`).
void draw_over(const platform::Canvas& dst, const platform::Bitmap& src, platform::Point origin, platform::Rect clip);

// True when every pixel of `bitmap` is fully opaque (then drawing it is a copy).
bool is_opaque(const platform::Bitmap& bitmap);

// Converts straight (unassociated) 0xAARRGGBB to premultiplied and back,
// rounding to nearest; a premultiplied pixel survives the trip back and forth
// unchanged. Fully transparent unpremultiplies to 0.
uint32_t premultiply(uint32_t straight);
uint32_t unpremultiply(uint32_t premultiplied);

}  // namespace widgets
