// Carrying a bug: a press on a bug makes it follow the pointer, at each tick
// and at each batch of the pointer's moves, while the question-mark markers
// show where the slots are.
#include <cstdlib>

#include "Unit1/unit1.h"

namespace Unit1 {

TPoint PointerCentredPlace(const TImage& bug) {
    const Point pointer = MouseCursorPos();
    return {pointer.x - Form1->Left() - bug.Width() / 2, pointer.y - Form1->Top() - bug.Height() / 2};
}

void TForm1::ImageBug1MouseDown(TObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
    // Before the start-up timer has read the places of the bugs and slots, a
    // drop would compare with slot (0, 0) and make the window's corner the
    // bug's home for good; so a carry only starts once the tables are filled.
    if (!TablesFilled()) {
        return;
    }
    Dragging = true;
    Timer1->SetEnabled(true);
    DraggedBug = static_cast<TImage*>(Sender);
    ShowSvet(true);
}

void TForm1::ImageBug1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
    // The tick's rule also runs as soon as the pointer moves, once for all
    // the moves waiting, instead of up to a tick later.
    if (Dragging) {
        Timer1->Hasten();
    }
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (!Dragging) {
        return;
    }
    const TPoint wanted = PointerCentredPlace(*DraggedBug);
    // A dead band of 15 pixels keeps the bug still under a slowly moving pointer.
    const int64_t dx = std::llabs(int64_t{DraggedBug->Left()} - wanted.X);
    const int64_t dy = std::llabs(int64_t{DraggedBug->Top()} - wanted.Y);
    if (dx > 15 || dy > 15) {
        DraggedBug->SetLeft(wanted.X);
        DraggedBug->SetTop(wanted.Y);
    }
}

void TForm1::ShowSvet(bool Visible) {
    for (int i = 1; i <= kBugCount; ++i) {
        SvetImage(i)->SetVisible(Visible);
    }
}

}  // namespace Unit1
