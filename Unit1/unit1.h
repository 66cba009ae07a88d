// The main window of the game: the meadow, the flower with a slot for each
// bug, the bugs, the task caption and the exit picture. Its controls and the
// binding of its handlers come from its window description (tform1.toml).
#pragma once

#include "Unit1/game_state.h"
#include "widgets/widgets.h"

namespace Unit1 {

using namespace widgets;

class TForm1 : public TForm {
public:
    std::string ClassName() const override { return "TForm1"; }
    void DeclarePublished(Published& published) override;

    // Published components.
    TImage* ImageBackground = nullptr;
    TImage* Image2 = nullptr;
    TImage* ImageMain = nullptr;
    TImage* ImageSvet1 = nullptr;
    TImage* ImageSvet2 = nullptr;
    TImage* ImageSvet3 = nullptr;
    TImage* ImageSvet4 = nullptr;
    TImage* ImageSvet5 = nullptr;
    TImage* ImageBug1 = nullptr;
    TImage* ImageBug2 = nullptr;
    TImage* ImageBug3 = nullptr;
    TImage* ImageBug4 = nullptr;
    TImage* ImageBug5 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TImage* Image3 = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;
    Tplaysound* playsound1 = nullptr;

    // Published handlers.
    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void Image1Click(TObject* Sender);
    void ImageBug1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageBug1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageBug1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImageBug1MouseEnter(TObject* Sender);
    void ImageBug1MouseLeave(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);

    // Bug `Number`'s picture and the marker of its slot, ImageBug<Number>
    // and ImageSvet<Number>, for code that goes through every bug.
    TImage* BugImage(int Number) const;
    TImage* SvetImage(int Number) const;

    // Shows or hides the question-mark markers.
    void ShowSvet(bool Visible);
    // The end of a round: play again, or finish.
    void FinishRound();
    // Where bug `Bug` waits at home for the window's present size.
    TPoint BugHome(const TImage& Bug);
    // Sizes the flower and its slots for the window's present size.
    void FitFlower();
    // Widens the caption's box where the screen is too narrow for its line.
    void FitCaption();
};

extern TForm1* Form1;

// Where the carried bug belongs under the pointer: the pointer's place in the
// window, less half the bug's size, so the pointer is at the bug's centre.
TPoint PointerCentredPlace(const TImage& bug);

// Where a bug sits on the slot `Svet` placed at `slot`: at the slot's corner
// when the slot has the design's size, centred on a slot drawn smaller.
TPoint BugPlaceOnSlot(const TImage& Svet, Rect slot);

// Copies the raw-data resource `ResName` into the file `FileName`, replacing it.
void SaveResourceToFile(const std::string& ResName, const std::string& FileName);

}  // namespace Unit1
