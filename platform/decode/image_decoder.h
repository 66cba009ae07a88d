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
// this decoder can read in full. A JPEG is decoded at the smallest of
// TurboJPEG's reductions (in eighths) that still covers `at_least`; {0, 0}
// asks for the full size. A PNG always comes at its full size.
Bitmap decode_image(std::span<const uint8_t> encoded, Size at_least = {});

// The stored size, from the header alone; throws like decode_image.
Size image_size(std::span<const uint8_t> encoded);

}  // namespace platform
