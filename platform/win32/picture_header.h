// What the Win32 back-end reads of a PNG or JPEG itself: its format, and
// its stored size from the header alone. WIC would give the size too, but
// its decoders may read the whole picture first (Wine's do), which costs a
// full decode and refuses a picture cut short after its header.
// Limits: a PNG's size is its header chunk's, which comes first; a JPEG's
// that of its first frame header, of any coding process.
// Dependencies: none.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace platform {

bool is_png_or_jpeg(std::span<const uint8_t> encoded);

// Throws std::runtime_error when the data is neither format, or its header
// is cut short or holds a size no decoder here takes.
Size picture_header_size(std::span<const uint8_t> encoded);

}  // namespace platform
