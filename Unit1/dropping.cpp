// Dropping a bug: onto its own slot when close enough, else back home; the
// round ends when every bug sits on its slot.
#include <cstdlib>

#include "Unit1/unit1.h"
#include "unit_end_game_splash/unit_end_game_splash.h"

namespace Unit1 {

void TForm1::ImageBug1MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                              int /*Y*/) {
    // A release with no bug ever carried has nothing to drop.
    if (!DraggedBug) {
        return;
    }
    // The carried bug's own number decides, whichever bug the release reached.
    const int t = DraggedBug->Tag;
    Timer1->SetEnabled(false);
    const TPoint place = PointerCentredPlace(*DraggedBug);
    if (std::llabs(int64_t{place.X} - TargetPos[t].X) < 100 && std::llabs(int64_t{place.Y} - TargetPos[t].Y) < 100) {
        DraggedBug->SetLeft(TargetPos[t].X);
        DraggedBug->SetTop(TargetPos[t].Y);
        Dragging = false;
        Placed[t] = true;
    } else {
        DraggedBug->SetLeft(HomePos[t].X);
        DraggedBug->SetTop(HomePos[t].Y);
        Dragging = false;
        Placed[t] = false;
    }
    ShowSvet(false);

    int placed = 0;
    for (int i = 1; i <= kBugCount; ++i) {
        placed += Placed[i] ? 1 : 0;
    }
    if (placed == kBugCount) {
        FinishRound();
    }
}

void TForm1::FinishRound() {
    if (unit_end_game_splash::MoreGameForm->ShowModal() == mrCancel) {
        Form1->Close();
        return;
    }
    for (int i = 1; i <= kBugCount; ++i) {
        BugImage(i)->SetLeft(HomePos[i].X);
        BugImage(i)->SetTop(HomePos[i].Y);
        Placed[i] = false;
    }
}

}  // namespace Unit1
