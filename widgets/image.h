// A picture control: draws its picture fitted into its box.
#pragma once

#include <span>
#include <string>

#include "widgets/control.h"
#include "widgets/picture_fit.h"

namespace widgets {

class TImage : public TControl {
public:
    // The picture as stored: PNG or JPEG bytes that live as long as the
    // program. Only its header is read here (throws when the bytes are no
    // picture); the pixels are decoded when the picture is drawn, at the size
    // it is drawn, and only that scaled copy is kept. A full-size decoded
    // copy of every picture would be most of the program's memory.
    void SetPicture(std::span<const uint8_t> encoded);
    std::span<const uint8_t> EncodedPicture() const { return encoded_; }
    Size PictureSize() const { return picture_size_; }

    FitSettings Fit;
    bool Transparent = false;  // pictures are drawn with their alpha either way
    bool AutoSize = false;

    // Where the picture is drawn now, in client coordinates.
    Rect DestRect() const;

    // Picture names a picture among the program's resources.
    bool ReadProperty(std::string_view name, const PropertyValue& value) override;

    void Paint(const platform::Canvas& frame, Rect clip) override;
    bool Covers(Rect area) override;
    // At least half opaque there, as the picture was last drawn.
    bool ShowsAt(Point pos) const override;
    std::function<void()> PaintPreparation() override;
    void AdjustSize() override;

private:
    // The picture resource of that name; throws EDescriptionError when it
    // is missing or no picture.
    void LoadPictureResource(const std::string& resource);
    // `resource` names the bytes among the program's resources; empty when
    // they come from elsewhere.
    void SetPictureOf(std::span<const uint8_t> encoded, std::string resource);
    // True when the picture has been scaled to `size` already.
    bool HasScaled(Size size) const;
    // The copy of the picture the build made at `size` (premade_picture.h);
    // empty when there is none.
    std::span<const uint8_t> PremadeBytes(Size size) const;
    // Makes `scaled_` at `size`, from `premade` where that holds it, else
    // from the stored picture; empties the control when the stored picture
    // cannot be decoded. Calls nothing of the platform but its decoder.
    void Scale(Size size, std::span<const uint8_t> premade);
    // The picture scaled for `dest`; null when there is nothing to draw.
    const platform::Bitmap* Picture(Rect dest);

    std::span<const uint8_t> encoded_;
    std::string resource_;
    Size picture_size_;
    platform::Bitmap scaled_;  // the picture at the size it was last drawn
    bool scaled_valid_ = false;
    bool opaque_ = false;  // every pixel of `scaled_` fully opaque
};

}  // namespace widgets
