/*
 * Ties the window description's names to the members of TForm1 and completes the start-up.
 * Timer2's tick calls FormCreate, which fills the tables that carrying, dropping and resizing
 * share, then unpacks the sound. Until that tick TablesFilled() is false and no bug can be picked
 * up.
 */
#include "Unit1/unit1.h"

#include <string>

#include "Unit1/game_state.h"

namespace Unit1 {

TForm1* Form1 = nullptr;

void TForm1::DeclarePublished(Published& p) {
    p.Field("ImageBackground", ImageBackground);
    p.Field("Image2", Image2);
    p.Field("ImageMain", ImageMain);
    p.Field("ImageSvet1", ImageSvet1);
    p.Field("ImageSvet2", ImageSvet2);
    p.Field("ImageSvet3", ImageSvet3);
    p.Field("ImageSvet4", ImageSvet4);
    p.Field("ImageSvet5", ImageSvet5);
    p.Field("ImageBug1", ImageBug1);
    p.Field("ImageBug2", ImageBug2);
    p.Field("ImageBug3", ImageBug3);
    p.Field("ImageBug4", ImageBug4);
    p.Field("ImageBug5", ImageBug5);
    p.Field("Image1", Image1);
    p.Field("Label1", Label1);
    p.Field("Image3", Image3);
    p.Field("Timer1", Timer1);
    p.Field("Timer2", Timer2);
    p.Field("playsound1", playsound1);

    p.Handler("FormCreate", this, &TForm1::FormCreate);
    p.Handler("FormResize", this, &TForm1::FormResize);
    p.Handler("Image1Click", this, &TForm1::Image1Click);
    p.Handler("ImageBug1MouseDown", this, &TForm1::ImageBug1MouseDown);
    p.Handler("ImageBug1MouseUp", this, &TForm1::ImageBug1MouseUp);
    p.Handler("ImageBug1MouseMove", this, &TForm1::ImageBug1MouseMove);
    p.Handler("ImageBug1MouseEnter", this, &TForm1::ImageBug1MouseEnter);
    p.Handler("ImageBug1MouseLeave", this, &TForm1::ImageBug1MouseLeave);
    p.Handler("Timer1Timer", this, &TForm1::Timer1Timer);
    p.Handler("Timer2Timer", this, &TForm1::Timer2Timer);
}

// Run by the start-up timer, not by the window's creation: by then the window
// has its full-screen size, so the places read here are the real ones.
void TForm1::FormCreate(TObject* /*Sender*/) {
    ImageBackground->Align = TAlign::alClient;
    // Lets waiting messages, such as a resize, be handled before the places are read below.
    Application->ProcessMessages();

    for (int i = 1; i <= kBugCount; ++i) {
        BugImages[i] = BugImage(i);
        SvetImages[i] = SvetImage(i);
        // Home is wherever the bug stands now, so this must run before a bug has been carried off.
        HomePos[i] = {BugImages[i]->Left(), BugImages[i]->Top()};
        TargetPos[i] = BugPlaceOnSlot(*SvetImages[i], SvetImages[i]->BoundsRect());
    }
}

// Finds the bug by name, so it works before the tables are filled, as FormResize needs; the cast
// is unchecked, so the name must belong to a TImage.
TImage* TForm1::BugImage(int Number) const {
    return static_cast<TImage*>(FindComponent("ImageBug" + std::to_string(Number)));
}

TImage* TForm1::SvetImage(int Number) const {
    return static_cast<TImage*>(FindComponent("ImageSvet" + std::to_string(Number)));
}

void TForm1::Image1Click(TObject* /*Sender*/) { Form1->Close(); }

void TForm1::Timer2Timer(TObject* /*Sender*/) {
    FormCreate(nullptr);
    const std::string sound_path = GetTempDir() + "guk.wav";
    SaveResourceToFile("GUK", sound_path);
    playsound1->SoundFile = sound_path;
    // Stops the timer so that start-up runs once; a later FormCreate would take a placed bug's
    // slot for its home.
    Timer2->SetEnabled(false);
}

}  // namespace Unit1
