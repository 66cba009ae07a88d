// WAVE playback by path through SDL2's own audio: one sound at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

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
    // Stops the sound and releases the audio device. The release finishes
    // on a thread of its own: SDL's audio thread waits twice the device's
    // buffer (184 ms) before it ends, and the event loop must not stand
    // still meanwhile, least of all during a carry.
    void close();
    // Returns once a release begun by `close` has finished; before SDL quits.
    void wait_closed();

    // An open device keeps a thread of SDL's waking all the time, so it is
    // closed once it has been quiet for a while. The event loop waits no
    // longer than this moment and then calls `close_if_quiet`.
    std::optional<uint64_t> quiet_deadline() const;
    void close_if_quiet(uint64_t now_ms);

private:
    bool open_device(const SDL_AudioSpec& wanted);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool failed_ = false;
    uint64_t sounding_until_ = 0;  // when the last queued sound ends
    std::thread closing_;
};

}  // namespace platform
