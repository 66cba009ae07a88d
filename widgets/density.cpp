/*
 * Rescales a window by the ratio of two pixel densities in integer arithmetic. Each control is
 * scaled from its reference rectangle, not its current one, and the result becomes its design and
 * reference rectangle for the scaled client size. The window is resized last, when its controls
 * already refer to that size. DesignTimePPI is not changed here, so a second call scales the
 * scaled values again.
 */
#include "widgets/density.h"

#include "widgets/button.h"
#include "widgets/form.h"
#include "widgets/label.h"
#include "widgets/layout.h"

namespace widgets {

// The denominator must be positive. 5 * 3 / 2 gives quotient 7 and remainder 1, an exact half; 7
// is odd, so the result is 8. For -5 * 1 / 2 the floor is -3 with remainder 1, and the tie goes to
// -2.
int MulDivRoundEven(int64_t value, int64_t numerator, int64_t denominator) {
    const int64_t product = value * numerator;
    int64_t quotient = product / denominator;
    int64_t remainder = product % denominator;
    if (remainder < 0) {  // floor division, so the remainder is never negative
        remainder += denominator;
        --quotient;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && (quotient % 2) != 0)) {
        ++quotient;
    }
    return static_cast<int>(quotient);
}

namespace {

template <class Control>
void ScaleFont(TControl* control, int dpi, int design) {
    if (auto* c = dynamic_cast<Control*>(control)) {
        TFont font = c->Font();
        font.Height = MulDivRound(font.Height, dpi, design);
        c->SetFont(font);
    }
}

}  // namespace

void ScaleForDensity(TForm& form, int dpi) {
    const int design = form.DesignTimePPI;
    const auto scale = [&](int v) { return MulDivRoundEven(v, dpi, design); };
    const Size old_client = form.ClientSize();
    const Size client{scale(old_client.w), scale(old_client.h)};

    for (TControl* control : form.Controls()) {
        const Rect ref = control->ReferenceRect();
        const Size ref_client = control->ReferenceClientSize();
        // The distances to the edges a control is anchored to are scaled
        // themselves, so a control anchored right or bottom keeps its margin.
        Rect scaled{scale(ref.x), scale(ref.y), scale(ref.w), scale(ref.h)};
        // From 96 to 144 dpi, take a client width of 401 and a control at x 300, 75 wide. The
        // client becomes 602, the width 112 and the right margin of 26 becomes 39, so x is 602 -
        // 39 - 112 = 451. Scaling x directly would give 450 and a margin of 40.
        if ((control->Anchors & akRight) && !(control->Anchors & akLeft)) {
            scaled.x = client.w - scale(ref_client.w - ref.right()) - scaled.w;
        }
        if ((control->Anchors & akBottom) && !(control->Anchors & akTop)) {
            scaled.y = client.h - scale(ref_client.h - ref.bottom()) - scaled.h;
        }
        control->SetDesignBounds(scaled, client);
        control->BorderSpacing = {scale(control->BorderSpacing.Left), scale(control->BorderSpacing.Top),
                                  scale(control->BorderSpacing.Right), scale(control->BorderSpacing.Bottom)};
        ScaleFont<TButton>(control, dpi, design);
        ScaleFont<TLabel>(control, dpi, design);
    }
    form.SetBounds({form.Left(), form.Top(), client.w, client.h});
}

}  // namespace widgets
