// PNG and JPEG decoding with the Windows Imaging Component.
// Limits: PNG and JPEG only, as on Linux, though WIC knows more formats;
// colour profiles are not applied. Uses COM, started once on the calling
// thread (the GUI thread) and kept for the life of the process.
// Dependencies: ole32 (COM), which loads WIC (windowscodecs.dll).
#pragma once

#include <span>

#include "platform/platform.h"

namespace platform {

// Premultiplied 0xAARRGGBB pixels of the picture; throws std::runtime_error
// naming the step that failed and the system's error code.
// Always at the full size: the pictures are small next to a screen but for
// the background, and WIC's reduced decoding is not worth its code here.
Bitmap decode_with_wic(std::span<const uint8_t> encoded);

}  // namespace platform
