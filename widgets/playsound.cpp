#include "widgets/playsound.h"

#include "widgets/application.h"

namespace widgets {

void Tplaysound::Play() {
    platform::Platform& system = Application->Platform();
    if (SoundFile.empty() || !system.file_exists(SoundFile)) {
        return;
    }
    system.play_wave_file(SoundFile, PlayStyle == TPlayStyle::psSync);
}

void Tplaysound::Stop() { Application->Platform().stop_sound(); }

}  // namespace widgets
