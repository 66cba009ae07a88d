// The rectangles of a frame that a back-end puts on the screen.
#pragma once

#include <span>
#include <vector>

#include "platform/platform.h"

namespace platform {

// `dirty` clipped to a frame of `size`, empty rectangles left out. Every
// back-end presents through this, so none can show less than was composed
// (the last row and column included) or reach outside the frame.
std::vector<Rect> clip_to_frame(std::span<const Rect> dirty, Size size);

}  // namespace platform
