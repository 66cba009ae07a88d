// The bug sound: copied out of the program's resources into the temporary
// folder at start-up, played while the pointer is over a bug.
#include "Unit1/unit1.h"

namespace Unit1 {

void SaveResourceToFile(const std::string& ResName, const std::string& FileName) {
    const TResourceStream resource(ResName);
    TFileStream file(FileName);
    file.WriteBuffer(resource.Bytes());
}

void TForm1::ImageBug1MouseEnter(TObject* /*Sender*/) { playsound1->Play(); }

void TForm1::ImageBug1MouseLeave(TObject* /*Sender*/) { playsound1->Stop(); }

}  // namespace Unit1
