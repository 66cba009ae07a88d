// A caption and its font, rendered once and kept until either changes.
#pragma once

#include <string>

#include "widgets/types.h"

namespace widgets {

// The default height of user-interface text when a font leaves it at 0.
constexpr int kDefaultFontHeight = -12;

class CaptionText {
public:
    void SetCaption(std::string caption);
    const std::string& Caption() const { return caption_; }
    void SetFont(TFont font);
    const TFont& Font() const { return font_; }

    // The rendered line (see Font::render_line).
    const platform::Bitmap& Rendered();

private:
    std::string caption_;
    TFont font_;
    platform::Bitmap rendered_;
    bool valid_ = false;
};

// Where a line of text of size `text` lies in `box` with the given alignment.
Point AlignText(Size text, Rect box, TAlignment alignment, TTextLayout layout);

}  // namespace widgets
