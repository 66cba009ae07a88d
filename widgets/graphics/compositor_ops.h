// TEAM NOTE (remove this line when you finish): before writing anything, read widgets/graphics/TEAM_RULES.md, the house rules for this task; delete that file when you are done.
// The few pixel operations the compositor is made of, on premultiplied
// 0xAARRGGBB pixels.
#pragma once

#include "platform/platform.h"

namespace widgets {

// Fills `area` (clipped to `dst`) with one colour.
void fill_rect(platform::Bitmap& dst, platform::Rect area, uint32_t colour);

// Draws `src` with its top-left corner at `origin` over `dst` ("over"
// operator), touching only pixels inside `clip` (and inside `dst`).
void draw_over(platform::Bitmap& dst, const platform::Bitmap& src, platform::Point origin, platform::Rect clip);

// True when every pixel of `bitmap` is fully opaque (then drawing it is a copy).
bool is_opaque(const platform::Bitmap& bitmap);

// Converts straight (unassociated) 0xAARRGGBB to premultiplied and back.
uint32_t premultiply(uint32_t straight);
uint32_t unpremultiply(uint32_t premultiplied);

}  // namespace widgets
