// TrueType text for labels and buttons, from a font carried in the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace widgets {

class Font {
public:
    // `ttf` must outlive the font (resources live as long as the process).
    // Throws std::runtime_error when the data is not a usable TrueType font.
    explicit Font(std::span<const uint8_t> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Renders one line of UTF-8 text in `rgb` (0xRRGGBB) with antialiased
    // edges into a premultiplied bitmap as wide as the text's advance and as
    // tall as the line's cell (ascent + descent at that size, rounded up),
    // baseline at the font's ascent. `height` follows the usual convention of
    // GUI toolkits: positive is the cell height (the whole line including the
    // internal leading), negative the character height (the em size without
    // internal leading). Characters the font lacks, and malformed UTF-8
    // bytes, are skipped. Glyphs sit at sub-pixel positions with the font's
    // kerning; parts that overhang the advance box are cut off.
    platform::Bitmap render_line(std::string_view utf8, int height, uint32_t rgb) const;

    // Width in pixels the line would take, as render_line would draw it.
    int32_t line_width(std::string_view utf8, int height) const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace widgets
