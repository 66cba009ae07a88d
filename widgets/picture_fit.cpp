/*
 * Chooses the drawn size from the fit flags first, then the origin from that size.
 */
#include "widgets/picture_fit.h"

#include <cstdint>

namespace widgets {

Rect FitPicture(Size picture, Size box, const FitSettings& fit) {
    const int64_t pw = picture.w;
    const int64_t ph = picture.h;
    const int64_t bw = box.w;
    const int64_t bh = box.h;
    if (pw <= 0 || ph <= 0) {
        return {};
    }
    // A picture that equals the box on one axis and is smaller on the other is neither inside nor
    // larger.
    const bool inside = pw < bw && ph < bh;
    const bool larger = pw > bw || ph > bh;
    const bool scaled = (fit.Stretch || (fit.Proportional && larger)) && (fit.StretchOutEnabled || larger) &&
                        (fit.StretchInEnabled || inside);

    int64_t w = pw;
    int64_t h = ph;
    if (scaled && fit.Proportional) {
        w = bw;
        // Width is tried first: 400x300 in 200x100 gives 200x150, too tall, so the result becomes
        // 133x100.
        h = ph * bw / pw;
        if (h > bh) {
            h = bh;
            w = pw * bh / ph;
        }
    } else if (scaled) {
        w = bw;
        h = bh;
    }

    int64_t x = 0;
    int64_t y = 0;
    if (fit.Center) {
        x = (bw - w) / 2;
        y = (bh - h) / 2;
        // A picture 300 wide centred in 200 would start at -50; the flag keeps its left edge
        // visible.
        if (fit.KeepOriginXWhenClipped && x < 0) {
            x = 0;
        }
        if (fit.KeepOriginYWhenClipped && y < 0) {
            y = 0;
        }
    }
    return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

}  // namespace widgets
