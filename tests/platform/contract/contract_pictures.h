// Small PNG and JPEG files written here, byte by byte, so that the same
// pictures reach every back-end's decoder (no encoder library is at hand
// on Windows): a PNG with deflate's stored blocks, and a grey baseline
// JPEG of flat 8 x 8 blocks, which every decoder gives back exactly at any
// of its reduced sizes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::contract {

struct Rgba {
    uint8_t r, g, b, a;
};

// A truecolour PNG with alpha; `pixels` row after row.
std::vector<uint8_t> png_rgba(int width, int height, std::span<const Rgba> pixels);

// A grey JPEG of `blocks_wide` x `blocks_high` blocks of 8 x 8 pixels, each
// of one grey level; `levels` row after row. Only the blocks' mean (DC)
// values are coded, without loss.
std::vector<uint8_t> flat_block_jpeg(int blocks_wide, int blocks_high, std::span<const uint8_t> levels);

}  // namespace platform::contract
