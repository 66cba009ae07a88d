// WAVE playback by path through SDL2_mixer: one sound at a time.
#pragma once

#include <string>

struct Mix_Chunk;

namespace platform {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Reads the file anew, cuts off the sound still playing and plays the new
    // one once; with `wait` returns when it has ended. False, and the old
    // sound left alone, when the device or the file cannot be used.
    bool play(const std::string& path, bool wait);
    // Stops the sound; nothing happens when none plays.
    void stop();
    // Stops the sound and releases the audio device.
    void close();

private:
    bool open_device();

    enum class Device { Closed, Open, Failed };
    Device device_ = Device::Closed;
    // The sound last played; freed at the next play, stop or close, since
    // SDL_mixer's "finished" callback runs on the audio thread where freeing
    // is not allowed.
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace platform
