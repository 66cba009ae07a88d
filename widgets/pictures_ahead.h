// The premade pictures (graphics/premade_picture.h) copied into pixels while
// the back-end starts its display (program_prelude, on a thread of the
// back-end's entry): they hold for every screen from 600 rows up, so they
// need nothing of the screen, and the first frame then takes them ready.
#pragma once

#include <optional>
#include <span>

#include "platform/platform.h"

namespace widgets {

// Copies every premade picture among `resources` into pixels; once, before
// program_main (the entry joins the thread it runs on first).
void make_premade_pictures_ahead(std::span<const platform::NamedResource> resources);

// The premade picture stored in `bytes` at `size`, as decode_premade_picture
// gives it: the copy made ahead where it has not been taken yet, else copied
// here. Any thread may ask, several at once.
std::optional<platform::Bitmap> premade_picture(std::span<const uint8_t> bytes, platform::Size size);

// Lets go of the copies no window has taken (a screen whose boxes came out
// of other sizes); while no one asks for a picture.
void drop_premade_pictures_ahead();

}  // namespace widgets
