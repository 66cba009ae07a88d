// The common PNG, 8-bit RGBA and not interlaced (every picture the program
// carries), decoded without libspng: its chunks are walked here, its image
// data inflated in one call by libdeflate, and its rows unfiltered here.
//
// libspng inflates through zlib, a few bytes at a time, and checks zlib's
// and the chunks' checksums with zlib's own slow routines: the 1503 x 1504
// flower took 23 ms there against 2.6 ms for libdeflate's inflating
// (figures in docs/performance.md). The price is the inflated picture held
// whole for a moment (its size plus one filter byte a row) instead of a
// row at a time.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace platform {

// True for a picture whose IHDR gives these fields that decode_png_rgba
// reads.
bool is_png_rgba(uint8_t bit_depth, uint8_t colour_type, uint8_t interlace);

// Hands the rows of such a picture, whose header says `size`, to `sink`
// as premultiplied pixels. Throws std::runtime_error ("PNG image cannot be
// decoded: ...") on a damaged file: a chunk cut short or with a wrong
// checksum, an unknown critical chunk, image data that does not inflate
// to exactly the picture, a filter type PNG does not have.
void decode_png_rgba(std::span<const uint8_t> encoded, Size size, RowSink& sink);

}  // namespace platform
