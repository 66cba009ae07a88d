// A text label: one line of text in its font, aligned in its box.
#pragma once

#include <string>

#include "widgets/caption_text.h"
#include "widgets/control.h"

namespace widgets {

class TLabel : public TControl {
public:
    void SetCaption(std::string caption);
    const std::string& Caption() const { return text_.Caption(); }
    void SetFont(TFont font);
    const TFont& Font() const { return text_.Font(); }
    // The size of the caption's line in the label's font.
    Size TextSize();

    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;

    bool ReadProperty(std::string_view name, const PropertyValue& value) override;
    void Paint(const platform::Canvas& frame, Rect clip) override;

private:
    CaptionText text_;
};

}  // namespace widgets
