/*
 * Plays and stops a wave file through the platform's sound service, with settings read by name
 * from a window description.
 */
#include "widgets/playsound.h"

#include "widgets/application.h"
#include "widgets/property_list.h"

namespace widgets {

void Tplaysound::Play() {
    platform::Platform& system = Application->Platform();
    // The file is checked at each call, so one that is missing ends the call quietly before the
    // platform's player is asked.
    if (SoundFile.empty() || !system.file_exists(SoundFile)) {
        return;
    }
    system.play_wave_file(SoundFile, PlayStyle == TPlayStyle::psSync);
}

bool Tplaysound::ReadProperty(std::string_view name, const PropertyValue& value) {
    using V = const PropertyValue&;
    static constexpr Property<Tplaysound> properties[] = {
        {"PlayCommand", [](Tplaysound& p, V v) { p.PlayCommand = v.Text(); }},
        {"SoundFile", [](Tplaysound& p, V v) { p.SoundFile = v.Text(); }},
        {"PlayStyle", [](Tplaysound& p, V v) { p.PlayStyle = v.Named<TPlayStyle>(); }},
    };
    return ReadListed(properties, *this, name, value) || TComponent::ReadProperty(name, value);
}

// No file name is passed, so changing SoundFile beforehand makes no difference here.
void Tplaysound::Stop() { Application->Platform().stop_sound(); }

}  // namespace widgets
