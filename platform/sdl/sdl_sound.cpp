// Sound for the SDL back-end: a WAVE file read with SDL_LoadWAV and queued on
// an audio device of the file's own format (SDL converts for the hardware).
// Limits: one sound at a time; the device opens at the first play and closes
// two seconds after the last sound ended, so a child moving from bug to bug
// hears each sound at once while an idle game costs nothing; a device that
// failed to open is not tried again in this run.
// Dependencies: SDL2's audio subsystem.
#include "platform/sdl/sdl_sound.h"

#include <algorithm>

namespace platform {

namespace {

// How long an idle device stays open after its sound has ended.
constexpr uint64_t kQuietMs = 2000;

// The device's buffer, in sample frames: about 93 ms at 44100 Hz. A sound
// server such as PulseAudio keeps no more than this queued for us, so it is
// also how late a sound may start and how long it may go on after a stop.
// At 1024 and 2048 frames a busy two-core machine let the server run dry in
// the middle of a sound, and the child heard it stutter.
constexpr Uint16 kDeviceFrames = 4096;

bool same_format(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

}  // namespace

SdlSound::~SdlSound() {
    close();
    wait_closed();
}

bool SdlSound::open_device(const SDL_AudioSpec& wanted) {
    if (device_ != 0 && same_format(spec_, wanted)) {
        return true;
    }
    close();
    if (failed_) {
        return false;
    }
    // SDL's subsystem count is no place for two threads at once.
    wait_closed();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        return false;
    }
    SDL_AudioSpec desired = wanted;
    desired.samples = kDeviceFrames;
    desired.callback = nullptr;  // queued, not pulled
    device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, nullptr, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    spec_ = wanted;
    return true;
}

bool SdlSound::play(const std::string& path, bool wait) {
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &samples, &length)) {
        return false;
    }
    bool played = false;
    if (open_device(format)) {
        SDL_ClearQueuedAudio(device_);
        played = SDL_QueueAudio(device_, samples, length) == 0;
        SDL_PauseAudioDevice(device_, 0);
        const uint64_t frame_bytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
        const uint64_t duration_ms = frame_bytes == 0 ? 0 : length / frame_bytes * 1000 / format.freq;
        sounding_until_ = SDL_GetTicks64() + duration_ms;
    }
    SDL_FreeWAV(samples);
    if (played && wait) {
        while (SDL_GetQueuedAudioSize(device_) > 0) {
            SDL_Delay(10);
        }
    }
    return played;
}

void SdlSound::stop() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
        sounding_until_ = std::min<uint64_t>(sounding_until_, SDL_GetTicks64());
    }
}

void SdlSound::close() {
    if (device_ == 0) {
        return;
    }
    SDL_ClearQueuedAudio(device_);
    wait_closed();
    closing_ = std::thread([device = device_] {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    device_ = 0;
}

void SdlSound::wait_closed() {
    if (closing_.joinable()) {
        closing_.join();
    }
}

std::optional<uint64_t> SdlSound::quiet_deadline() const {
    if (device_ == 0) {
        return std::nullopt;
    }
    return sounding_until_ + kQuietMs;
}

void SdlSound::close_if_quiet(uint64_t now_ms) {
    if (device_ != 0 && now_ms >= sounding_until_ + kQuietMs) {
        close();
    }
}

}  // namespace platform
