/*
 * Composes the expected picture of a form from its controls and compares it with the presented
 * pixels. The constructor paints the visible controls back to front and records each name and box;
 * Overlay adds another window's frame on top in the same way. SameFrame then compares pixel by
 * pixel and uses the recorded boxes to name the controls at the first difference.
 */
#include "tests/support/expected_frame.h"

#include <iomanip>
#include <sstream>

#include "platform/decode/image_decoder.h"
#include "widgets/graphics/compositor_ops.h"
#include "widgets/graphics/scaler.h"

namespace test_support {

namespace {

using platform::Bitmap;
using platform::Rect;

// A control aligned to the client gets the whole client area whatever its own bounds say, so one
// that was not stretched shows up as a difference.
Rect BoxOf(const widgets::TForm& form, const widgets::TControl& control) {
    if (control.Align == widgets::TAlign::alClient) {
        return {0, 0, form.ClientSize().w, form.ClientSize().h};
    }
    return control.BoundsRect();
}

void DrawPicture(Bitmap& frame, const widgets::TImage& image, Rect box) {
    // FitPicture sees only the box's size, so its result is relative to the box: (50, 0) in a box
    // at (100, 50) becomes (150, 50) on the frame. An empty result draws nothing.
    Rect dest = widgets::FitPicture(image.PictureSize(), {box.w, box.h}, image.Fit);
    if (dest.empty()) {
        return;
    }
    dest.x += box.x;
    dest.y += box.y;
    // Decoded for the drawn size, as JPEGs are decoded reduced when they
    // are drawn much smaller than stored; the scaler does the rest.
    Bitmap decoded = platform::decode_image(image.EncodedPicture(), {dest.w, dest.h});
    if (decoded.width != dest.w || decoded.height != dest.h) {
        decoded = widgets::scale_bitmap(decoded, dest.w, dest.h);
    }
    // The box is also the clip, so a picture larger than its control is cut at the control's
    // edges.
    widgets::draw_over(frame.canvas(), decoded, {dest.x, dest.y}, box);
}

std::string Hex(uint32_t pixel) {
    std::ostringstream out;
    // The width applies to the next output only, so it pads the number and not the prefix:
    // 0xff8040 prints as 0x00ff8040.
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << pixel;
    return out.str();
}

std::string RectText(Rect r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + " at (" + std::to_string(r.x) + "," + std::to_string(r.y) +
           ")";
}

// The controls drawn over `p`, topmost first.
std::string ControlsAt(const ExpectedFrame& expected, platform::Point p) {
    std::string names;
    // The last control drawn lies on top, hence the walk from the end. Boxes decide, not pixels,
    // so a control that is transparent at this point is named too.
    for (auto it = expected.drawn.rbegin(); it != expected.drawn.rend(); ++it) {
        if (it->box.contains(p)) {
            names += (names.empty() ? "" : ", ") + it->name;
        }
    }
    return names.empty() ? "only the window's colour" : names;
}

}  // namespace

ExpectedFrame::ExpectedFrame(widgets::TForm& form, const ShownRule& shown)
    : pixels(form.ClientSize().w, form.ClientSize().h, 0xFF000000u | form.Color) {
    for (widgets::TControl* control : form.Controls()) {
        // The test's rule decides, not the control's own visibility, so a control wrongly shown or
        // hidden makes the frames differ.
        if (!shown(*control)) {
            continue;
        }
        const Rect box = BoxOf(form, *control);
        if (const auto* image = dynamic_cast<const widgets::TImage*>(control)) {
            DrawPicture(pixels, *image, box);
        } else {
            // Other controls paint themselves, so for them the comparison covers place, order and
            // visibility rather than the drawing.
            control->Paint(pixels.canvas(), box);
        }
        drawn.push_back({control->Name, box});
    }
}

void ExpectedFrame::Overlay(const ExpectedFrame& above, platform::Point at) {
    widgets::draw_over(pixels.canvas(), above.pixels, at, {0, 0, pixels.width, pixels.height});
    for (const Drawn& d : above.drawn) {
        // Boxes move with the window: (10, 20) in a window at (300, 200) becomes (310, 220). Added
        // last, they are named before the controls beneath.
        drawn.push_back({d.name, {d.box.x + at.x, d.box.y + at.y, d.box.w, d.box.h}});
    }
}

testing::AssertionResult SameFrame(const Bitmap& seen, const ExpectedFrame& wanted) {
    const Bitmap& expected = wanted.pixels;
    // Must come first, as the loops read both bitmaps at the same coordinates.
    if (seen.width != expected.width || seen.height != expected.height) {
        return testing::AssertionFailure() << "the presented frame measures " << seen.width << "x" << seen.height
                                           << ", the window " << expected.width << "x" << expected.height;
    }
    long differing = 0;
    Rect spread;
    platform::Point first;
    for (int32_t y = 0; y < seen.height; ++y) {
        for (int32_t x = 0; x < seen.width; ++x) {
            // Compares the full 32-bit value with no tolerance, alpha included.
            if (seen.at(x, y) != expected.at(x, y)) {
                if (differing++ == 0) {
                    first = {x, y};
                }
                spread = widgets::Union(spread, {x, y, 1, 1});
            }
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differing << " pixels differ, within " << RectText(spread)
                                       << "; the first at (" << first.x << "," << first.y << ") shows "
                                       << Hex(seen.at(first.x, first.y)) << " instead of "
                                       << Hex(expected.at(first.x, first.y)) << ", where " << ControlsAt(wanted, first)
                                       << " must be drawn";
}

}  // namespace test_support
