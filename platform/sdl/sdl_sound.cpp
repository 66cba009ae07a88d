// Sound for the SDL back-end: a WAVE file read with SDL_LoadWAV and queued on
// an audio device of the file's own format (SDL converts for the hardware).
// Limits: one sound at a time; the device opens at the first play and closes
// two seconds after the last sound ended, so a child moving from bug to bug
// hears each sound at once while an idle game costs nothing. A device that
// failed to open, or that SDL found gone (the sound server restarted), is
// tried again at the next play: once a play, never in a loop.
// Dependencies: SDL2's audio subsystem.
#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

// How long an idle device stays open after its sound has ended.
constexpr uint64_t kQuietMs = 2000;

// The device's buffer, in sample frames: about 93 ms at 44100 Hz. A sound
// server such as PulseAudio keeps no more than this queued for us, so it is
// also how late a sound may start and how long it may go on after a stop.
// With a smaller buffer a busy machine let the server run dry in the middle
// of a sound, and the child heard it stutter (the README's Performance
// section has the measurement).
constexpr Uint16 kDeviceFrames = 4096;

// How long a play waits for the device to open. A sound server answers in
// a few milliseconds; one that hangs must not stop the game, whose sound
// then starts when the device is open.
constexpr uint64_t kOpenWaitMs = 100;

// Where a device is looked for again after a failure, unless a driver has
// worked before in this run: the sound server's. PipeWire serves its
// protocol too, and it fails without a word while the server is down, where
// ALSA, and PipeWire's own driver on a machine without PipeWire, print their
// complaints on standard error at every try.
constexpr const char* kRetryDriver = "pulseaudio";

bool same_format(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// `driver` empty: the one the user named in SDL_AUDIODRIVER, else the first
// of SDL's that starts.
SDL_AudioDeviceID open_device(const SDL_AudioSpec& wanted, const std::string& driver) {
    if (SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()) != 0) {
        return 0;
    }
    SDL_AudioSpec desired = wanted;
    desired.samples = kDeviceFrames;
    desired.callback = nullptr;  // queued, not pulled
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &desired, nullptr, 0);
    if (device == 0) {
        SDL_AudioQuit();
    }
    return device;
}

// SDL stops a device for good when it finds it gone: the sound server
// ended, the headphones were unplugged.
bool lost(SDL_AudioDeviceID device) { return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

}  // namespace

SdlSound::~SdlSound() {
    settle();  // an opening under way ends with a device, released here
    close();
    settle();
}

void SdlSound::begin_opening(const SDL_AudioSpec& wanted) {
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    std::string driver;
    if (failed_before_ && !(named && *named)) {
        driver = worked_with_.empty() ? kRetryDriver : worked_with_;
    }
    auto opening = std::make_shared<Opening>();
    opening->wanted = wanted;
    worker_ = std::thread([opening, wanted, driver, previous = std::move(worker_)]() mutable {
        // SDL's audio is started and stopped by one thread at a time: a
        // release still under way ends first.
        if (previous.joinable()) {
            previous.join();
        }
        const SDL_AudioDeviceID device = open_device(wanted, driver);
        const char* started = device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
        {
            const std::lock_guard lock(opening->lock);
            opening->device = device;
            opening->driver = started ? started : "";
            opening->done = true;
        }
        opening->finished.notify_all();
        // Wakes the event loop, which may be waiting with the sound (see is_wake).
        SDL_Event wake{};
        wake.type = wake_event_type();
        SDL_PushEvent(&wake);
    });
    opening_ = std::move(opening);
    opening_for_waiting_ = true;
}

Uint32 SdlSound::wake_event_type() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool SdlSound::finish_opening(std::optional<uint64_t> ms) {
    {
        std::unique_lock lock(opening_->lock);
        const auto done = [&] { return opening_->done; };
        if (!ms) {
            opening_->finished.wait(lock, done);
        } else if (!opening_->finished.wait_for(lock, std::chrono::milliseconds(*ms), done)) {
            return false;
        }
    }
    worker_.join();
    device_ = opening_->device;
    if (device_ != 0) {
        worked_with_ = opening_->driver;
    }
    const SDL_AudioSpec opened_for = opening_->wanted;
    opening_.reset();
    if (device_ == 0) {
        failed_before_ = true;
        // A sound asked for while an older try was under way (begun, say,
        // before the sound server came back) gets a try of its own.
        if (waiting_ && !opening_for_waiting_) {
            begin_opening(waiting_->audio);
            return finish_opening(ms);
        }
        waiting_.reset();
        return true;
    }
    std::optional<Wave> wave = std::move(waiting_);
    waiting_.reset();
    device_audio_ = opened_for;
    if (wave && same_format(wave->audio, device_audio_)) {
        queue(*wave);
    }
    return true;
}

bool SdlSound::queue(const Wave& wave) {
    SDL_ClearQueuedAudio(device_);
    const bool queued = SDL_QueueAudio(device_, wave.samples.data(), static_cast<Uint32>(wave.samples.size())) == 0;
    SDL_PauseAudioDevice(device_, 0);
    const uint64_t frame_bytes = SDL_AUDIO_BITSIZE(wave.audio.format) / 8 * wave.audio.channels;
    const uint64_t duration_ms = frame_bytes == 0 ? 0 : wave.samples.size() / frame_bytes * 1000 / wave.audio.freq;
    sounding_until_ = SDL_GetTicks64() + duration_ms;
    return queued;
}

bool SdlSound::play(const std::string& path, bool wait) {
    Wave wave;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wave.audio, &samples, &length)) {
        return false;
    }
    wave.samples.assign(samples, samples + length);
    SDL_FreeWAV(samples);

    if (device_ != 0 && (lost(device_) || !same_format(device_audio_, wave.audio))) {
        close();
    }
    bool played = false;
    if (device_ != 0) {
        played = queue(wave);
    } else {
        if (opening_) {
            opening_for_waiting_ = false;  // that try began before this sound
        } else {
            begin_opening(wave.audio);
        }
        waiting_ = std::move(wave);
        if (!finish_opening(wait ? std::nullopt : std::optional<uint64_t>(kOpenWaitMs))) {
            return true;  // it starts once the device is open
        }
        played = device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0;
    }
    if (played && wait) {
        while (SDL_GetQueuedAudioSize(device_) > 0) {
            SDL_Delay(10);
        }
    }
    return played;
}

void SdlSound::poll() {
    if (opening_) {
        finish_opening(0);
    }
}

void SdlSound::stop() {
    waiting_.reset();
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
        sounding_until_ = std::min<uint64_t>(sounding_until_, SDL_GetTicks64());
    }
}

void SdlSound::close() {
    waiting_.reset();
    if (device_ == 0) {
        return;
    }
    SDL_ClearQueuedAudio(device_);
    worker_ = std::thread([device = device_, previous = std::move(worker_)]() mutable {
        if (previous.joinable()) {
            previous.join();
        }
        SDL_CloseAudioDevice(device);
        SDL_AudioQuit();
    });
    device_ = 0;
}

void SdlSound::settle() {
    if (opening_) {
        finish_opening(std::nullopt);
    }
    if (worker_.joinable()) {
        worker_.join();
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
