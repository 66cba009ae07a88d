// A push button: a caption on a raised face; pressing it clicks it, and a
// button with a modal result closes the window shown modally with that result.
#pragma once

#include <string>

#include "widgets/caption_text.h"
#include "widgets/control.h"

namespace widgets {

class TButton : public TControl {
public:
    TButton() { TabStop = true; }

    void SetCaption(std::string caption);
    const std::string& Caption() const { return text_.Caption(); }
    void SetFont(TFont font);
    const TFont& Font() const { return text_.Font(); }

    TModalResult ModalResult = mrNone;
    bool Default = false;
    bool Cancel = false;

    bool Focused() const;

    bool ReadProperty(std::string_view name, const PropertyValue& value) override;
    bool CanFocus() const override { return Visible() && TabStop; }
    bool KeyDown(platform::Key key) override;
    // Enter clicks the default button, Escape the cancel one.
    bool DialogKey(platform::Key key) override;
    void FocusChanged() override { Invalidate(); }
    bool AnswersPresses() const override { return true; }
    void MouseDown(TMouseButton button, TShiftState shift, Point client) override;
    void MouseUp(TMouseButton button, TShiftState shift, Point client) override;
    void Click() override;
    void Paint(const platform::Canvas& frame, Rect clip) override;

private:
    CaptionText text_;
    bool pressed_ = false;
};

}  // namespace widgets
