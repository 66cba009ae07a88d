// Resampling of premultiplied pictures to the size they are drawn at.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace widgets {

// Returns `src` resampled to `width` x `height`. Shrinking averages every
// source pixel a destination pixel covers (area average); enlarging
// interpolates linearly; each axis decides for itself, so one may shrink
// while the other grows. Works on premultiplied pixels, so transparent
// neighbours never darken an edge; a fully opaque picture stays fully opaque.
// A size equal to the source copies it; a zero size gives an empty bitmap and
// an empty source a transparent one. Throws std::invalid_argument for a
// negative size.
platform::Bitmap scale_bitmap(const platform::Bitmap& src, int32_t width, int32_t height);

// The same resampling for a picture that arrives a row at a time, from a
// decoder: only the few source rows the next output row reads are kept.
// A source of the output's size is written straight into the output.
class RowScaler : public platform::RowSink {
public:
    // The size to produce; throws std::invalid_argument when negative.
    RowScaler(int32_t width, int32_t height);
    ~RowScaler() override;

    void begin(platform::Size source) override;
    uint32_t* next_row() override;
    void row_written() override;

    // The result, once every source row has arrived; throws
    // std::logic_error before that.
    platform::Bitmap take();

private:
    struct Plan;
    void emit_ready_rows();

    platform::Bitmap out_;
    std::unique_ptr<Plan> plan_;
    int32_t received_ = 0;  // source rows written so far
    int32_t emitted_ = 0;   // output rows made so far
};

}  // namespace widgets
