// The scene at a new size of the window: a screen whose resolution changed,
// a window manager fitting the game to one monitor, a short laptop screen at
// the first showing. The layout has placed the meadow, the flower with its
// markers, the caption and the exit picture; the bugs follow here.
#include <algorithm>
#include <iterator>

#include "Unit1/unit1.h"

namespace Unit1 {

namespace {

// The rows of a bug's 150 x 152 box where its shell and head are wide enough
// for a fingertip, from the first to one past the last: above and below them
// there are only feelers, legs and see-through pixels.
struct ShellRows {
    int top;
    int bottom;
};
constexpr ShellRows kShellRows[] = {{34, 132}, {42, 129}, {23, 110}, {35, 116}, {23, 110}};
static_assert(std::size(kShellRows) == kBugCount, "the shell rows of every bug");
// The see-through rows above bug 1's feelers.
constexpr int kClearAboveBug1 = 17;

// The shortest screen the design's flower and the boxes' rule for the bug
// column below serve: under it the slots would reach under the caption and
// off the screen, and the column's strips shrink to slivers (22 rows each at
// 480 rows).
constexpr int kShortestDesignScreen = 600;

// Whether the description draws every bug of the column over the one above
// it, as a column of more than five must be drawn (see BugHome).
bool EachBugDrawnOverTheOneAbove(const TForm1& form) {
    const auto& drawn = form.Controls();
    const auto rank = [&](int i) { return std::find(drawn.begin(), drawn.end(), form.BugImage(i)) - drawn.begin(); };
    for (int i = 2; i <= kBugCount; ++i) {
        if (rank(i) < rank(i - 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The design column of bugs reaches 152 rows down for each bug (760 for
// five). On a screen too short for it (under 869 rows for five) its lower
// bugs would lie under the exit picture, which takes the press there, and a
// child reaching for a bug would end the game. There the column closes up
// until its bottom bug rests on the exit picture: its box on it, and under
// 600 rows (the 7-inch 800 x 480 panel) its shell, its legs behind it. Under
// 600 rows bug 1's box also starts above the screen by the see-through rows
// over its feelers, and the column goes by what the child sees and can press
// instead of the boxes: a press on a see-through pixel reaches the bug that
// shows there. How it closes up follows from which bug the description draws
// over which:
//
// - The design's five alternate: the even bugs (2 and 4) are drawn over
//   their neighbours and show whole; the odd ones (1, 3 and 5) show in the
//   strips between them, and the strips are kept equal so that none of them
//   shrinks to a sliver (62 rows each at 600 rows). An odd bug under an even
//   one keeps the 2 rows it lies under it in the design (bug 3 under bug 2),
//   so the column opens out into the design one at 869 rows. Under 600 rows
//   the even bugs' shells show whole and the odd ones share the rows left in
//   equal bands of shell (62 rows each at 480), each showing the middle of
//   its shell, where it is widest.
// - From six bugs on, the even ones shown whole would leave the odd ones
//   slivers on short screens (three whole bugs take 456 of the 491 rows above
//   the exit picture at 600 rows, and their shells 266 of 354 at 480), and a
//   bug drawn over both its neighbours cannot show less than its whole shell.
//   So a longer column draws each bug over the one above it: each shows its
//   shell from its first row down to where the next one's begins, in equal
//   bands (98 rows each for six at 768, 65 at 600, 51 at 480), and the bottom
//   bug shows whole.
//
// The other ways out were worse for a child: the flower leaves no room across
// an 800-wide screen for a second column or a zig-zag, and a smaller bug
// would be a smaller target; any row a bug gave up past the ends would have
// to be off the screen or under the exit picture, whose press ends the game.
TPoint TForm1::BugHome(const TImage& Bug) {
    const Rect design = DesignPlace(*this, Bug);
    const int exit_top = Image1->Top();
    const int lowest = exit_top - Bug.Height();  // the lowest top clear of the exit picture
    // The column fits when the bug lowest on the screen does: the lowest by
    // place, which the description decides, whatever its number.
    int lowest_design_top = DesignPlace(*this, *BugImage(1)).y;
    for (int i = 2; i <= kBugCount; ++i) {
        lowest_design_top = std::max(lowest_design_top, DesignPlace(*this, *BugImage(i)).y);
    }
    if (lowest_design_top <= lowest) {
        return {design.x, design.y};
    }
    const bool by_boxes = ClientSize().h >= kShortestDesignScreen;
    const int top1 = by_boxes ? 0 : -kClearAboveBug1;
    const int bottom_top = by_boxes ? lowest : exit_top - kShellRows[kBugCount - 1].bottom;
    const int number = Bug.Tag;
    if (number == kBugCount) {
        return {design.x, bottom_top};
    }
    if (EachBugDrawnOverTheOneAbove(*this)) {
        const int first_shell = top1 + kShellRows[0].top;
        const int band = (bottom_top + kShellRows[kBugCount - 1].top - first_shell) / (kBugCount - 1);
        return {design.x, first_shell + (number - 1) * band - kShellRows[number - 1].top};
    }
    constexpr int strips = (kBugCount + 1) / 2;  // the odd bugs
    constexpr int whole = kBugCount / 2;         // the even bugs
    const auto is_strip = [](int i) { return i % 2 == 1; };
    const int h = Bug.Height();
    if (by_boxes) {
        const int strip = std::max(0, (lowest + h - whole * h) / strips);
        // An odd bug lies 2 rows under the even one above it; an even bug
        // begins a strip below where the odd one above it shows.
        int top = top1;
        for (int i = 2; i <= number; ++i) {
            top += is_strip(i) ? h - 2 : strip + (i > 2 ? 2 : 0);
        }
        return {design.x, top};
    }
    // Down the column from the first row of bug 1's shell: each odd bug's
    // band, each even bug's whole shell.
    int shown = exit_top - (top1 + kShellRows[0].top);
    for (int i = 2; i <= kBugCount; i += 2) {
        shown -= kShellRows[i - 1].bottom - kShellRows[i - 1].top;
    }
    const int band = std::max(0, shown / strips);
    int y = top1 + kShellRows[0].top + band;  // under bug 1's band
    int top = top1;
    for (int i = 2; i <= number; ++i) {
        const ShellRows& s = kShellRows[i - 1];
        if (is_strip(i)) {
            top = y + band / 2 - (s.top + s.bottom) / 2;
            y += band;
        } else {
            top = y - s.top;
            y += s.bottom - s.top;
        }
    }
    return {design.x, top};
}

TPoint BugPlaceOnSlot(const TImage& Svet, Rect slot) {
    const Rect design = Svet.DesignRect();
    return {slot.x - (design.w - slot.w) / 2, slot.y - (design.h - slot.h) / 2};
}

// The question marks of the flower span 480 rows, and the caption takes the
// top 48: under 600 rows the flower with its slots shrinks with the screen's
// height, as the 600-row scene drawn smaller, so that every slot keeps clear
// of the caption and the bottom edge. The bugs keep their size: a smaller bug
// would be a smaller target for a small hand.
void TForm1::FitFlower() {
    const int h = ClientSize().h;
    const TLayoutScale scale = h < kShortestDesignScreen ? TLayoutScale{h, kShortestDesignScreen} : TLayoutScale{};
    ImageMain->LayoutScale = scale;
    for (int i = 1; i <= kBugCount; ++i) {
        SvetImage(i)->LayoutScale = scale;
    }
    AlignControl(*this, *ImageMain);
    for (int i = 1; i <= kBugCount; ++i) {
        TImage& svet = *SvetImage(i);
        // A hidden marker is placed when it is shown again.
        if (svet.Visible()) {
            AlignControl(*this, svet);
        }
    }
}

// The caption's margins leave room for its whole line on screens from 818
// pixels wide; on a narrower one (the 800-wide panel) the line would lose its
// first and last letters at the box's edges. There the box widens evenly to
// hold it.
void TForm1::FitCaption() {
    Rect box = DesignPlace(*this, *Label1);
    const int missing = Label1->TextSize().w - box.w;
    if (missing > 0) {
        const int each_side = (missing + 1) / 2;
        box = {box.x - each_side, box.y, box.w + 2 * each_side, box.h};
    }
    // The box for this size, kept by later layout passes of it until the
    // next size change.
    Label1->SetReference(box, ClientSize());
    Label1->PlaceAt(box);
}

// The flower and the caption fit the new size; every bug not in the child's
// hand goes to its slot for the new size when it sits on one, else home; and
// the tables learn the new homes and slots, so that the next drop, the carried
// bug's included, compares with what the child sees. Homes and slots left at
// the old size could lie off the screen.
void TForm1::FormResize(TObject* /*Sender*/) {
    FitFlower();
    FitCaption();
    for (int i = 1; i <= kBugCount; ++i) {
        TImage* const bug = BugImage(i);
        const TPoint home = BugHome(*bug);
        if (TablesFilled()) {
            // A hidden marker is placed only when shown again; its place for
            // this size is the one it will take then.
            HomePos[i] = home;
            TargetPos[i] = BugPlaceOnSlot(*SvetImages[i], DesignPlace(*this, *SvetImages[i]));
        }
        if (Dragging && bug == DraggedBug) {
            continue;
        }
        const TPoint place = Placed[i] ? TargetPos[i] : home;
        bug->SetLeft(place.X);
        bug->SetTop(place.Y);
    }
}

}  // namespace Unit1
