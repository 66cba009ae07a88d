#include "widgets/playsound.h"

#include "widgets/application.h"
#include "widgets/property_value.h"

namespace widgets {

void Tplaysound::Play() {
    platform::Platform& system = Application->Platform();
    if (SoundFile.empty() || !system.file_exists(SoundFile)) {
        return;
    }
    system.play_wave_file(SoundFile, PlayStyle == TPlayStyle::psSync);
}

bool Tplaysound::ReadProperty(std::string_view name, const PropertyValue& value) {
    if (name == "PlayCommand") {
        PlayCommand = value.Text();
    } else if (name == "SoundFile") {
        SoundFile = value.Text();
    } else {
        return TComponent::ReadProperty(name, value);
    }
    return true;
}

void Tplaysound::Stop() { Application->Platform().stop_sound(); }

}  // namespace widgets
