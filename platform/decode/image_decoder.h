// PNG and JPEG decoding into the premultiplied 0xAARRGGBB pixels of
// `platform::Bitmap`, for the Linux back-ends (SDL and headless).
//
// PNG goes through libspng (any bit depth, palette, grey or colour, tRNS
// transparency), except the common 8-bit RGBA picture, which png_rgba.h
// reads faster, and is premultiplied here; JPEG goes through libjpeg-turbo
// straight into the pixel layout, opaque. Rows are handed on as they are
// decoded, a large picture's from a thread of its own (decode_ahead.h).
// Colour profiles and gamma chunks are ignored: the pictures are sRGB and
// are shown as stored.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace platform {

// Recognises the format by its signature and hands the picture's rows to
// `sink` as they are decoded. Throws std::runtime_error naming the format and
// the decoder's reason when the data is not a PNG or JPEG this decoder can
// read in full; the sink may have had some rows by then. A JPEG is decoded
// at the smallest of libjpeg-turbo's reductions by a power of two that still
// covers `at_least`; {0, 0} asks for the full size. A PNG always comes at its
// full size.
void decode_image_rows(std::span<const uint8_t> encoded, Size at_least, RowSink& sink);

// The same, into one bitmap.
Bitmap decode_image(std::span<const uint8_t> encoded, Size at_least = {});

// The stored size, from the header alone; throws like decode_image.
Size image_size(std::span<const uint8_t> encoded);

}  // namespace platform
