// PNG and JPEG decoding into the premultiplied 0xAARRGGBB pixels of
// `platform::Bitmap`, for the Linux back-ends (SDL and headless).
//
// PNG goes through libspng (any bit depth, palette, grey or colour, tRNS
// transparency) and is premultiplied here; JPEG goes through TurboJPEG
// straight into the pixel layout, opaque. Colour profiles and gamma chunks
// are ignored: the pictures are sRGB and are shown as stored.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace platform {

// Recognises the format by its signature. Throws std::runtime_error naming
// the format and the decoder's reason when the data is not a PNG or JPEG
// this decoder can read in full.
Bitmap decode_image(std::span<const uint8_t> encoded);

}  // namespace platform
