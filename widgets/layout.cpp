/*
 * Computes each control's rectangle one axis at a time, from a reference rectangle and the client
 * size that rectangle belongs to. AlignControls and AlignControl go through Place, which moves
 * siblings before the controls anchored to them, because a sibling's current bounds feed the
 * result. DesignPlace runs the same computation on the design rectangle but moves nothing.
 */
#include "widgets/layout.h"

#include <set>

#include "widgets/form.h"

namespace widgets {

namespace {

// One axis of a control's placement: across (left/right) or down (top/bottom).
struct AxisRule {
    bool near_anchored;  // left or top
    bool far_anchored;   // right or bottom
    const TAnchorSide& near_side;
    const TAnchorSide& far_side;
    int near_spacing;
    int far_spacing;
    // The reference position and client sizes stay unscaled; only the spacings and `size` arrive
    // with the layout scale applied.
    int ref_start;
    int ref_size;
    int ref_client;
    int client;
    int size;  // the control's size when not stretched between two anchors
};

struct Span {
    int start;
    int size;
};

// The side names serve both axes: across, asrTop means the left edge and asrBottom the right.
// `side.Control` must not be null.
int SiblingEdge(const TAnchorSide& side, bool across) {
    const TControl& sibling = *side.Control;
    const int start = across ? sibling.Left() : sibling.Top();
    const int size = across ? sibling.Width() : sibling.Height();
    switch (side.Side) {
    case TAnchorSideReference::asrTop: return start;
    case TAnchorSideReference::asrBottom: return start + size;
    case TAnchorSideReference::asrCenter: return start + size / 2;
    }
    return start;
}

Span PlaceAxis(const AxisRule& r, bool across) {
    const int near_edge = r.near_side.Control ? SiblingEdge(r.near_side, across) + r.near_spacing : r.ref_start;
    // The distance to the client's far edge is kept: a control at 600, 100 wide, in a reference
    // client of 800 leaves 100, so in a client of 1000 its far edge is 900.
    const int ref_far_distance = r.ref_client - (r.ref_start + r.ref_size);
    const int far_edge =
        r.far_side.Control ? SiblingEdge(r.far_side, across) - r.far_spacing : r.client - ref_far_distance;

    // Anchored on both sides, the control stretches between the edges and `r.size` is ignored.
    if (r.near_anchored && r.far_anchored) {
        return {near_edge, far_edge - near_edge};
    }
    if (r.near_anchored) {
        return {near_edge, r.size};
    }
    if (r.far_anchored) {
        return {far_edge - r.size, r.size};
    }
    // Neither side: the centre moves in proportion to the client size.
    const int centre = (r.ref_start + (r.ref_start + r.ref_size)) / 2;
    // A reference centre of 200 in a client of 800 moves to 300 in a client of 1200; a control 200
    // wide then starts at 200.
    return {MulDivRound(r.client, centre, r.ref_client) - r.size / 2, r.size};
}

// The rectangle the rules give `control` for the form's client size, taking
// `ref` in a client of `ref_client` as its reference.
Rect PlaceBy(const TForm& form, const TControl& control, Rect ref, Size ref_client) {
    const Size client = form.ClientSize();
    // Client alignment overrides anchors, spacings and layout scale alike.
    if (control.Align == TAlign::alClient) {
        return {0, 0, client.w, client.h};
    }
    const TLayoutScale scale = control.LayoutScale;
    const auto scaled = [scale](int v) { return MulDivRound(v, scale.Numerator, scale.Denominator); };
    const TBorderSpacing& spacing = control.BorderSpacing;
    const TAnchors a = control.Anchors;
    const auto tied = [a](TAnchorKind kind, const TAnchorSide& side) -> const TAnchorSide& {
        // A side whose anchor is off counts as tied to no sibling. The object is static because
        // AxisRule keeps a reference to it after this lambda returns.
        static const TAnchorSide window_edge{};
        return (a & kind) ? side : window_edge;
    };
    const Span across = PlaceAxis({(a & akLeft) != 0, (a & akRight) != 0, tied(akLeft, control.AnchorSideLeft),
                                   tied(akRight, control.AnchorSideRight), scaled(spacing.Left), scaled(spacing.Right),
                                   ref.x, ref.w, ref_client.w, client.w, scaled(ref.w)},
                                  true);
    const Span down = PlaceAxis({(a & akTop) != 0, (a & akBottom) != 0, tied(akTop, control.AnchorSideTop),
                                 tied(akBottom, control.AnchorSideBottom), scaled(spacing.Top), scaled(spacing.Bottom),
                                 ref.y, ref.h, ref_client.h, client.h, scaled(ref.h)},
                                false);
    return {across.start, down.start, across.size, down.size};
}

void Place(TForm& form, TControl& control, std::set<TControl*>& placing) {
    // Marked before the siblings are visited, so controls anchored to each other end the recursion
    // instead of repeating it forever.
    placing.insert(&control);
    // Siblings are placed before the controls anchored to them.
    for (const TAnchorSide* side :
         {&control.AnchorSideLeft, &control.AnchorSideTop, &control.AnchorSideRight, &control.AnchorSideBottom}) {
        if (side->Control && !placing.contains(side->Control)) {
            Place(form, *side->Control, placing);
        }
    }
    control.PlaceAt(PlaceBy(form, control, control.ReferenceRect(), control.ReferenceClientSize()));
}

}  // namespace

// The half is added to a magnitude, as integer division cuts toward zero: 5 * 1 / 2 gives 3 and -5
// * 1 / 2 gives -3. The denominator must not be zero.
int MulDivRound(int64_t value, int64_t numerator, int64_t denominator) {
    const int64_t product = value * numerator;
    const int64_t half = denominator / 2;
    if ((product < 0) != (denominator < 0)) {
        return static_cast<int>(-((-product + half) / denominator));
    }
    return static_cast<int>((product + half) / denominator);
}

Rect DesignPlace(TForm& form, const TControl& control) {
    return PlaceBy(form, control, control.DesignRect(), control.DesignClientSize());
}

void AlignControl(TForm& form, TControl& control) {
    std::set<TControl*> placing;
    Place(form, control, placing);
}

void AlignControls(TForm& form) {
    std::set<TControl*> placing;
    for (TControl* control : form.Controls()) {
        // A control already placed as another's sibling is skipped; a hidden one is still placed
        // when a visible control is anchored to it.
        if (control->Visible() && !placing.contains(control)) {
            Place(form, *control, placing);
        }
    }
}

}  // namespace widgets
