#include "widgets/label.h"

#include "widgets/graphics/compositor_ops.h"
#include "widgets/property_value.h"

namespace widgets {

void TLabel::SetCaption(std::string caption) {
    text_.SetCaption(std::move(caption));
    Invalidate();
}

void TLabel::SetFont(TFont font) {
    text_.SetFont(font);
    Invalidate();
}

Size TLabel::TextSize() {
    const platform::Bitmap& text = text_.Rendered();
    return {text.width, text.height};
}

bool TLabel::ReadProperty(std::string_view name, const PropertyValue& value) {
    if (name == "Caption") {
        SetCaption(value.Text());
    } else if (name == "Font") {
        SetFont(value.Font());
    } else if (name == "Alignment") {
        Alignment = value.Alignment();
    } else if (name == "Layout") {
        Layout = value.TextLayout();
    } else if (name == "AutoSize" || name == "WordWrap") {
        // The label draws one line in its fixed box; nothing else is offered.
        if (value.Bool()) {
            throw EDescriptionError("only a fixed one-line label is supported");
        }
    } else {
        return TControl::ReadProperty(name, value);
    }
    return true;
}

void TLabel::Paint(const platform::Canvas& frame, Rect clip) {
    const platform::Bitmap& text = text_.Rendered();
    const Point at = AlignText({text.width, text.height}, BoundsRect(), Alignment, Layout);
    // Text wider than the box is cut at the box's edges.
    draw_over(frame, text, at, Intersect(clip, BoundsRect()));
}

}  // namespace widgets
