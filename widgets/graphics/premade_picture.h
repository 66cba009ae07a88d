// Pictures made when the program is built, at the size a box draws them:
// the art decoded and scaled by the same code the program runs (the tool
// tools/premade_picture), so a picture taken from here has the very pixels
// scaling the art at start-up would give.
//
// Stored as "KPM1", the width and the height as little-endian 32-bit words,
// then the premultiplied 0xAARRGGBB pixels row after row, little-endian.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace widgets {

// The resource name of `picture`'s copy made at `size`: "FLOWER_PNG@752x748".
std::string premade_resource_name(std::string_view picture, platform::Size size);

// The picture `decode` hands over, scaled to `size` as its rows arrive: what
// start-up does with every picture, and what the build does once for the
// premade ones.
platform::Bitmap scale_decoded(platform::Size size, const std::function<void(platform::RowSink&)>& decode);

std::vector<uint8_t> encode_premade_picture(const platform::Bitmap& picture);

// The picture stored in `bytes`; nullopt when they are not a premade
// picture of `size` in full.
std::optional<platform::Bitmap> decode_premade_picture(std::span<const uint8_t> bytes, platform::Size size);

}  // namespace widgets
