// Limits: the audio device is opened at the first play and stays open until
// exit (reopening it at every hover would add its start-up delay to each
// sound); a device that failed to open is not tried again in this run.
// Dependencies: SDL2_mixer, SDL2's audio subsystem.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

// All playback goes through this one channel, so "what this program plays"
// is exactly what plays on it.
constexpr int channel = 0;

}  // namespace

SdlSound::~SdlSound() { close(); }

bool SdlSound::open_device() {
    if (device_ == Device::Closed) {
        const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                            Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (opened) {
            Mix_AllocateChannels(1);
            device_ = Device::Open;
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            device_ = Device::Failed;
        }
    }
    return device_ == Device::Open;
}

bool SdlSound::play(const std::string& path, bool wait) {
    if (!open_device()) {
        return false;
    }
    Mix_Chunk* next = Mix_LoadWAV(path.c_str());
    if (!next) {
        return false;
    }
    stop();
    chunk_ = next;
    if (Mix_PlayChannel(channel, chunk_, 0) < 0) {
        stop();
        return false;
    }
    if (wait) {
        while (Mix_Playing(channel)) {
            SDL_Delay(10);
        }
    }
    return true;
}

void SdlSound::stop() {
    if (!chunk_) {
        return;
    }
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

void SdlSound::close() {
    stop();
    if (device_ == Device::Open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = Device::Closed;
}

}  // namespace platform
