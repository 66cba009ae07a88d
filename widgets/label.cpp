#include "widgets/label.h"

#include "widgets/graphics/compositor_ops.h"

namespace widgets {

void TLabel::SetCaption(std::string caption) {
    text_.SetCaption(std::move(caption));
    Invalidate();
}

void TLabel::SetFont(TFont font) {
    text_.SetFont(font);
    Invalidate();
}

void TLabel::Paint(const platform::Canvas& frame, Rect clip) {
    const platform::Bitmap& text = text_.Rendered();
    const Point at = AlignText({text.width, text.height}, BoundsRect(), Alignment, Layout);
    // Text wider than the box is cut at the box's edges.
    draw_over(frame, text, at, Intersect(clip, BoundsRect()));
}

}  // namespace widgets
