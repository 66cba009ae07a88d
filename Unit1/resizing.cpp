// The scene at a new size of the window: a screen whose resolution changed,
// a window manager fitting the game to one monitor, a short laptop screen at
// the first showing. The layout has placed the meadow, the flower with its
// markers, the caption and the exit picture; the bugs follow here.
#include <algorithm>
#include <string>

#include "Unit1/unit1.h"

namespace Unit1 {

// The design column of bugs reaches 760 rows down. On a screen too short for
// it (under 869 rows) its lower bugs would lie under the exit picture, which
// takes the press there, and a child reaching for a bug would end the game.
// There the column closes up until its bottom bug rests on the exit picture.
// Bugs 2 and 4 are drawn above their neighbours and show whole; bugs 1, 3 and
// 5 show in the strips between them, and the strips are kept equal so that
// none of them shrinks to a sliver (62 rows each at 600 rows, the smallest
// screen we serve). Bug 3 keeps the 2 rows it lies under bug 2 in the design,
// so the column opens out into the design one at 869 rows.
TPoint TForm1::BugHome(const TImage& Bug) {
    const Rect design = DesignPlace(*this, Bug);
    const int lowest = Image1->Top() - Bug.Height();  // the lowest top clear of the exit picture
    if (DesignPlace(*this, *ImageBug5).y <= lowest) {
        return {design.x, design.y};
    }
    const int h = Bug.Height();
    const int strip = std::max(0, (lowest - h) / 3);
    const int tops[kBugCount] = {0, strip, strip + h - 2, 2 * strip + h, lowest};
    return {design.x, tops[Bug.Tag - 1]};
}

// Every bug not in the child's hand goes to its slot for the new size when it
// sits on one, else home; and the tables learn the new homes and slots, so
// that the next drop, the carried bug's included, compares with what the
// child sees. Homes and slots left at the old size could lie off the screen.
void TForm1::FormResize(TObject* /*Sender*/) {
    for (int i = 1; i <= kBugCount; ++i) {
        auto* bug = static_cast<TImage*>(FindComponent("ImageBug" + std::to_string(i)));
        const TPoint home = BugHome(*bug);
        if (TablesFilled()) {
            // A hidden marker is placed only when shown again; its place for
            // this size is the one it will take then.
            const Rect slot = DesignPlace(*this, *SvetImages[i]);
            HomePos[i] = home;
            TargetPos[i] = {slot.x, slot.y};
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
