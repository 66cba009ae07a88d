// The sound player component: plays one WAVE file, named by SoundFile,
// through the system's sound service.
#pragma once

#include <string>

#include "widgets/component.h"

namespace widgets {

enum class TPlayStyle : uint8_t { psAsync, psSync };
template <>
struct EnumNames<TPlayStyle> {
    static constexpr const char* kind = "play style";
    static constexpr EnumName<TPlayStyle> names[] = {{"psAsync", TPlayStyle::psAsync}, {"psSync", TPlayStyle::psSync}};
};

class Tplaysound : public TComponent {
public:
    std::string SoundFile;  // a plain stored value; read at each Play
    TPlayStyle PlayStyle = TPlayStyle::psAsync;
    std::string PlayCommand;  // kept for the description; the system service needs none

    // Plays SoundFile once if it names an existing file (not a folder),
    // cutting off this program's sound still playing; psSync waits for the
    // end. Never reports an error: a sound that cannot be played is silent.
    void Play();
    // Stops this program's sound; nothing when none is playing.
    void Stop();

    bool ReadProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace widgets
