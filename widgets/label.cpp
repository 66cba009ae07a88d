/*
 * Keeps the caption and font in a text object whose rendered bitmap serves both measuring and
 * painting. The setters change that object and then invalidate the control, so the next paint
 * shows the new text. Painting aligns the bitmap in the control's box and draws it clipped there.
 */
#include "widgets/label.h"

#include "widgets/graphics/compositor_ops.h"
#include "widgets/property_list.h"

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
    using V = const PropertyValue&;
    // The label draws one line in its fixed box; nothing else is offered.
    static constexpr auto fixed_one_line = [](TLabel&, V v) {
        // False is accepted and changes nothing, so a description may state these properties only
        // as switched off.
        if (v.Bool()) {
            throw EDescriptionError("only a fixed one-line label is supported");
        }
    };
    static constexpr Property<TLabel> properties[] = {
        {"Caption", [](TLabel& l, V v) { l.SetCaption(v.Text()); }},
        {"Font", [](TLabel& l, V v) { l.SetFont(v.Font()); }},
        {"Alignment", [](TLabel& l, V v) { l.Alignment = v.Named<TAlignment>(); }},
        {"Layout", [](TLabel& l, V v) { l.Layout = v.Named<TTextLayout>(); }},
        {"AutoSize", fixed_one_line},
        {"WordWrap", fixed_one_line},
    };
    // The label's own list is tried first; only a name missing from it reaches TControl.
    return ReadListed(properties, *this, name, value) || TControl::ReadProperty(name, value);
}

void TLabel::Paint(const platform::Canvas& frame, Rect clip) {
    const platform::Bitmap& text = text_.Rendered();
    const Point at = AlignText({text.width, text.height}, BoundsRect(), Alignment, Layout);
    // Text wider than the box is cut at the box's edges.
    draw_over(frame, text, at, Intersect(clip, BoundsRect()));
}

}  // namespace widgets
