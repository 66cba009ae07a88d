// UTF-8 decoding for text the program draws.
#pragma once

#include <string_view>

namespace widgets {

// Calls `visit(code_point)` for every well-formed UTF-8 sequence in `text`.
// A malformed byte (a stray continuation, a truncated, overlong or surrogate
// sequence, anything above U+10FFFF) is skipped on its own so the text after
// it still shows.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit&& visit) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        size_t length = 0;
        char32_t cp = 0;
        char32_t least = 0;  // the smallest code point that needs this length
        if (lead < 0x80) {
            length = 1, cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, least = 0x10000;
        }
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = cp << 6 | (byte(i + k) & 0x3F);
        }
        valid = valid && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!valid) {
            ++i;
            continue;
        }
        visit(cp);
        i += length;
    }
}

}  // namespace widgets
