// The premade pictures (graphics/premade_picture.h) copied into pixels on a
// thread of their own while the back-end starts its display: they hold for
// every screen from 600 rows up, so they need nothing of the screen, and the
// first frame then takes them ready.
#pragma once

#include <optional>
#include <span>

#include "platform/platform.h"

namespace widgets {

// Starts copying every premade picture among `resources`; once per process.
// Where no thread can be had each is copied when it is first drawn.
void make_premade_pictures_ahead(std::span<const platform::NamedResource> resources);

// The premade picture stored in `bytes` at `size`, as decode_premade_picture
// gives it: the copy made ahead of it where one is left (waiting while the
// copies are being made), else copied here. Any thread may ask.
std::optional<platform::Bitmap> premade_picture(std::span<const uint8_t> bytes, platform::Size size);

// Lets go of the copies no window has taken (a screen whose boxes came out
// of other sizes), once the thread has ended.
void drop_premade_pictures_ahead();

}  // namespace widgets
