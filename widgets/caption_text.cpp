/*
 * Keeps a rendered caption, which the setters only mark stale so that several changes cost one
 * rendering at the next Rendered call, and works out where a text goes in a box.
 */
#include "widgets/caption_text.h"

#include "widgets/application.h"

namespace widgets {

void CaptionText::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    valid_ = false;
}

void CaptionText::SetFont(TFont font) {
    font_ = font;
    valid_ = false;
}

const platform::Bitmap& CaptionText::Rendered() {
    if (!valid_) {
        const int height = font_.Height != 0 ? font_.Height : kDefaultFontHeight;
        rendered_ = Application->UiFont(font_.Bold).render_line(caption_, height, font_.Color);
        valid_ = true;
    }
    return rendered_;
}

// Left and top are the defaults. In a box at x 10 and 100 wide, a text 40 wide starts at 40 when
// centred and at 70 when right-justified.
Point AlignText(Size text, Rect box, TAlignment alignment, TTextLayout layout) {
    int x = box.x;
    if (alignment == TAlignment::taCenter) {
        x += (box.w - text.w) / 2;
    } else if (alignment == TAlignment::taRightJustify) {
        x += box.w - text.w;
    }
    int y = box.y;
    if (layout == TTextLayout::tlCenter) {
        y += (box.h - text.h) / 2;
    } else if (layout == TTextLayout::tlBottom) {
        y += box.h - text.h;
    }
    return {x, y};
}

}  // namespace widgets
