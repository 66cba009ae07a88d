// Text through stb_truetype. The one definition of its implementation lives
// here, kept file-local (STBTT_STATIC) so no other copy in the program can
// clash with it. Glyph coverage is gathered into one 8-bit mask per line,
// then tinted into premultiplied pixels in a single pass.
#include "widgets/graphics/font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// Being file-local, the library's functions we never call would each warn.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "widgets/graphics/compositor_ops.h"
#include "widgets/graphics/utf8.h"

namespace widgets {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0;   // hhea metrics, font units
    int descent = 0;  // negative below the baseline
};

namespace {

// Pixel metrics of the line at one requested height.
struct LineMetrics {
    float scale = 0;
    float baseline = 0;
    int32_t cell = 0;
};

LineMetrics line_metrics(const stbtt_fontinfo& info, int ascent, int descent, int height) {
    LineMetrics m;
    const float units = static_cast<float>(ascent - descent);
    m.scale = height >= 0 ? static_cast<float>(height) / units
                          : stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(-height));
    m.baseline = static_cast<float>(ascent) * m.scale;
    // A positive height names the cell exactly; float error must not add a row.
    m.cell = height >= 0 ? height : static_cast<int32_t>(std::ceil(units * m.scale - 1e-3f));
    return m;
}

// One glyph placed on the line: its index and its pen position in pixels.
struct PlacedGlyph {
    int glyph;
    float x;
};

// Lays the line out, kerning included; returns the pen position at the end.
float layout(const stbtt_fontinfo& info, std::string_view utf8, float scale, std::vector<PlacedGlyph>* out) {
    float pen = 0;
    int previous = 0;
    for_each_code_point(utf8, [&](char32_t cp) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (glyph == 0)
            return;  // the font lacks it
        if (previous != 0)
            pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        if (out)
            out->push_back({glyph, pen});
        int advance = 0, left_bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &left_bearing);
        pen += scale * static_cast<float>(advance);
        previous = glyph;
    });
    return pen;
}

int32_t width_of(float pen) { return static_cast<int32_t>(std::ceil(pen - 1e-3f)); }

}  // namespace

Font::Font(std::span<const uint8_t> ttf) : impl_(new Impl) {
    // The offset table alone takes 12 bytes; stb_truetype trusts its input.
    const auto* data = ttf.data();
    const int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    const bool usable = offset >= 0 && stbtt_InitFont(&impl_->info, data, offset) != 0;
    if (usable) {
        int line_gap = 0;
        stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &line_gap);
    }
    if (!usable || impl_->ascent - impl_->descent <= 0) {
        delete impl_;
        throw std::runtime_error("the font data is not a usable TrueType font");
    }
}

Font::~Font() { delete impl_; }

int32_t Font::line_width(std::string_view utf8, int height) const {
    const LineMetrics m = line_metrics(impl_->info, impl_->ascent, impl_->descent, height);
    return width_of(layout(impl_->info, utf8, m.scale, nullptr));
}

platform::Bitmap Font::render_line(std::string_view utf8, int height, uint32_t rgb) const {
    const stbtt_fontinfo& info = impl_->info;
    const LineMetrics m = line_metrics(info, impl_->ascent, impl_->descent, height);
    std::vector<PlacedGlyph> glyphs;
    const int32_t width = width_of(layout(info, utf8, m.scale, &glyphs));
    platform::Bitmap line(width, m.cell);
    if (width == 0 || m.cell == 0)
        return line;

    std::vector<uint8_t> mask(static_cast<size_t>(width) * m.cell, 0);
    std::vector<uint8_t> glyph_mask;
    const float base_floor = std::floor(m.baseline);
    const float shift_y = m.baseline - base_floor;
    for (const PlacedGlyph& g : glyphs) {
        // Sub-pixel pen positions keep kerned spacing even at small sizes.
        const float pen_floor = std::floor(g.x);
        const float shift_x = g.x - pen_floor;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, g.glyph, m.scale, m.scale, shift_x, shift_y, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        if (gw <= 0 || gh <= 0)
            continue;  // a space
        glyph_mask.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyph_mask.data(), gw, gh, gw, m.scale, m.scale, shift_x, shift_y,
                                      g.glyph);
        const int left = static_cast<int>(pen_floor) + x0;
        const int top = static_cast<int>(base_floor) + y0;
        // Overhangs past the cell are cut; neighbours that overlap after
        // kerning combine like two layers of ink.
        for (int gy = std::max(0, -top); gy < gh && top + gy < m.cell; ++gy) {
            uint8_t* dst = mask.data() + static_cast<size_t>(top + gy) * width;
            const uint8_t* src = glyph_mask.data() + static_cast<size_t>(gy) * gw;
            for (int gx = std::max(0, -left); gx < gw && left + gx < width; ++gx) {
                const uint32_t a = dst[left + gx];
                const uint32_t b = src[gx];
                dst[left + gx] = static_cast<uint8_t>(a + b - (a * b + 127) / 255);
            }
        }
    }

    // Coverage is the alpha; the 256 possible pixels are computed once.
    uint32_t tinted[256];
    for (uint32_t a = 0; a < 256; ++a)
        tinted[a] = premultiply(a << 24 | (rgb & 0xFFFFFF));
    std::transform(mask.begin(), mask.end(), line.pixels.begin(), [&](uint8_t a) { return tinted[a]; });
    return line;
}

}  // namespace widgets
