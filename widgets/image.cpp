#include "widgets/image.h"

#include "widgets/application.h"
#include "widgets/graphics/compositor_ops.h"
#include "widgets/graphics/premade_picture.h"
#include "widgets/property_list.h"

namespace widgets {

void TImage::SetPicture(std::span<const uint8_t> encoded) { SetPictureOf(encoded, {}); }

void TImage::SetPictureOf(std::span<const uint8_t> encoded, std::string resource) {
    picture_size_ = Application->Platform().image_size(encoded);
    encoded_ = encoded;
    resource_ = std::move(resource);
    scaled_valid_ = false;
    Invalidate();
}

bool TImage::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    static constexpr Property<TImage> properties[] = {
        {"Picture", [](TImage& i, V v) { i.LoadPictureResource(v.Text()); }},
        {"Stretch", [](TImage& i, V v) { i.Fit.Stretch = v.Bool(); }},
        {"Proportional", [](TImage& i, V v) { i.Fit.Proportional = v.Bool(); }},
        {"Center", [](TImage& i, V v) { i.Fit.Center = v.Bool(); }},
        {"StretchInEnabled", [](TImage& i, V v) { i.Fit.StretchInEnabled = v.Bool(); }},
        {"StretchOutEnabled", [](TImage& i, V v) { i.Fit.StretchOutEnabled = v.Bool(); }},
        {"KeepOriginXWhenClipped", [](TImage& i, V v) { i.Fit.KeepOriginXWhenClipped = v.Bool(); }},
        {"KeepOriginYWhenClipped", [](TImage& i, V v) { i.Fit.KeepOriginYWhenClipped = v.Bool(); }},
        {"Transparent", [](TImage& i, V v) { i.Transparent = v.Bool(); }},
        {"AutoSize", [](TImage& i, V v) { i.AutoSize = v.Bool(); }},
    };
    return ReadListed(properties, *this, name, value) || TControl::ReadProperty(name, value);
}

void TImage::LoadPictureResource(const std::string& resource) {
    const std::span<const uint8_t> bytes = Application->Platform().find_resource(resource);
    if (bytes.empty()) {
        throw EDescriptionError("picture resource \"" + resource + "\" not found");
    }
    try {
        SetPictureOf(bytes, resource);
    } catch (const std::runtime_error& error) {
        throw EDescriptionError("picture resource \"" + resource + "\": " + error.what());
    }
}

Rect TImage::DestRect() const {
    if (encoded_.empty()) {
        return {};
    }
    Rect dest = FitPicture(picture_size_, {Width(), Height()}, Fit);
    // FitPicture is given only the control's size, so its result is relative to the control and is
    // moved by Left and Top here.
    dest.x += Left();
    dest.y += Top();
    return dest;
}

void TImage::AdjustSize() {
    if (AutoSize && !encoded_.empty() && Align == TAlign::alNone) {
        const Rect r = BoundsRect();
        SetDesignBounds({r.x, r.y, picture_size_.w, picture_size_.h}, ReferenceClientSize());
    }
}

// The size alone is not enough: SetPicture leaves the old pixels in scaled_ and clears only the
// flag.
bool TImage::HasScaled(Size size) const { return scaled_valid_ && scaled_.width == size.w && scaled_.height == size.h; }

std::span<const uint8_t> TImage::PremadeBytes(Size size) const {
    if (resource_.empty()) {
        return {};
    }
    return Application->Platform().find_resource(premade_resource_name(resource_, size));
}

void TImage::Scale(Size size, std::span<const uint8_t> premade) {
    std::optional<platform::Bitmap> made = decode_premade_picture(premade, size);
    try {
        // A JPEG much larger than its box comes already reduced from the
        // decoder; the scaler does the rest as the rows arrive, so the
        // picture is never held at its stored size.
        scaled_ = made ? std::move(*made) : scale_decoded(size, [this, size](platform::RowSink& sink) {
            Application->Platform().decode_image_rows(encoded_, size, sink);
        });
    } catch (const std::runtime_error&) {
        // The header was read when the window was made; pixels that cannot
        // be decoded leave the control empty rather than stop all drawing.
        encoded_ = {};
        return;
    }
    scaled_valid_ = true;
    opaque_ = is_opaque(scaled_);
}

const platform::Bitmap* TImage::Picture(Rect dest) {
    if (dest.empty()) {
        return nullptr;
    }
    const Size size{dest.w, dest.h};
    if (!HasScaled(size)) {
        Scale(size, PremadeBytes(size));
    }
    return encoded_.empty() ? nullptr : &scaled_;
}

std::function<void()> TImage::PaintPreparation() {
    const Rect dest = DestRect();
    const Size size{dest.w, dest.h};
    if (dest.empty() || HasScaled(size)) {
        return {};
    }
    // The job may call nothing of the platform but its decoder: the premade
    // copy is looked up here.
    return [this, size, premade = PremadeBytes(size)] { Scale(size, premade); };
}

bool TImage::Covers(Rect area) {
    const Rect dest = DestRect();
    // The order matters: the geometry test avoids needless decoding, and Picture must run before
    // opaque_ is read because it may refresh it.
    return Contains(Intersect(dest, BoundsRect()), area) && Picture(dest) && opaque_;
}

bool TImage::ShowsAt(Point pos) const {
    const Rect dest = DestRect();
    if (!Intersect(dest, BoundsRect()).contains(pos)) {
        return false;
    }
    if (!HasScaled({dest.w, dest.h})) {
        return true;  // not drawn yet: the whole box counts
    }
    // The checks above keep the index inside scaled_. With dest at (10, 20), pos (15, 22) reads
    // pixel (5, 2); alpha 128 counts as a hit, 127 does not.
    return (scaled_.at(pos.x - dest.x, pos.y - dest.y) >> 24) >= 0x80;
}

void TImage::Paint(const platform::Canvas& frame, Rect clip) {
    const Rect dest = DestRect();
    if (const platform::Bitmap* picture = Picture(dest)) {
        // Like every control, a picture never draws outside its own box.
        draw_over(frame, *picture, {dest.x, dest.y}, Intersect(clip, BoundsRect()));
    }
}

}  // namespace widgets
