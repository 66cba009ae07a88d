#include "widgets/image.h"

#include "widgets/graphics/compositor_ops.h"
#include "widgets/graphics/scaler.h"

namespace widgets {

void TImage::SetPicture(std::shared_ptr<const platform::Bitmap> picture) {
    picture_ = std::move(picture);
    scaled_valid_ = false;
    Invalidate();
}

Rect TImage::DestRect() const {
    if (!picture_) {
        return {};
    }
    Rect dest = FitPicture({picture_->width, picture_->height}, {Width(), Height()}, Fit);
    dest.x += Left();
    dest.y += Top();
    return dest;
}

void TImage::AdjustSize() {
    if (AutoSize && picture_ && Align == TAlign::alNone) {
        const Rect r = BoundsRect();
        SetDesignBounds({r.x, r.y, picture_->width, picture_->height}, ReferenceClientSize());
    }
}

const platform::Bitmap& TImage::ScaledTo(Size size) {
    if (size.w == picture_->width && size.h == picture_->height) {
        return *picture_;
    }
    if (!scaled_valid_ || scaled_.width != size.w || scaled_.height != size.h) {
        scaled_ = scale_bitmap(*picture_, size.w, size.h);
        scaled_valid_ = true;
    }
    return scaled_;
}

void TImage::Paint(platform::Bitmap& frame, Rect clip) {
    const Rect dest = DestRect();
    if (dest.empty()) {
        return;
    }
    // Like every control, a picture never draws outside its own box.
    draw_over(frame, ScaledTo({dest.w, dest.h}), {dest.x, dest.y}, Intersect(clip, BoundsRect()));
}

}  // namespace widgets
