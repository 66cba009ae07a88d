// A picture control: draws its picture fitted into its box.
#pragma once

#include <memory>

#include "widgets/control.h"
#include "widgets/picture_fit.h"

namespace widgets {

class TImage : public TControl {
public:
    // Pictures are decoded once and may be shared by several controls.
    void SetPicture(std::shared_ptr<const platform::Bitmap> picture);
    const platform::Bitmap* Picture() const { return picture_.get(); }

    FitSettings Fit;
    bool Transparent = false;  // pictures are drawn with their alpha either way
    bool AutoSize = false;

    // Where the picture is drawn now, in client coordinates.
    Rect DestRect() const;

    void Paint(platform::Bitmap& frame, Rect clip) override;
    void AdjustSize() override;

private:
    const platform::Bitmap& ScaledTo(Size size);

    std::shared_ptr<const platform::Bitmap> picture_;
    platform::Bitmap scaled_;  // the picture at the size it was last drawn
    bool scaled_valid_ = false;
};

}  // namespace widgets
