// Sound for the SDL back-end: a WAVE file read with SDL_LoadWAV and played on
// an audio device of the file's own format (SDL converts for the hardware),
// fed by an audio callback of ours. Limits: one sound at a time; the device
// opens at the first play and closes two seconds after the last sound ended,
// so a child moving from bug to bug hears each sound at once while an idle
// game costs nothing. A device that failed to open, or that is lost (the
// sound server restarted), is tried again at the next play: once a play,
// never in a loop, and nothing watches it in between, so an idle game never
// wakes for it.
//
// How a lost device is told depends on the driver SDL picked. SDL's own
// audio thread (the PulseAudio driver, whether PulseAudio or pipewire-pulse
// serves it, ALSA and the rest) finds the server gone and says so: the
// device's status turns SDL_AUDIO_STOPPED, and the thread goes on calling
// the callback at the device's pace. SDL's PipeWire driver (SDL 2.26 to 2.32;
// SDL 3 picks it first) calls the callback from the PipeWire stream's thread;
// when the server goes, the stream stops and the calls with it, yet the
// device is never said to be lost: its status stays SDL_AUDIO_PLAYING, a
// queue (SDL_QueueAudio) never drains, and a server started again is never
// reached, so the game stayed silent for as long as the child kept pointing
// within two seconds of the last sound. So the callback notes each pull,
// which every driver makes whatever its server, and a device that does not
// pull for four of its buffers is lost too. Watching the server's socket
// instead would mean knowing how each driver finds its server (variables,
// configuration files, an X property) and would miss one that hangs.
// Healthy pulls come about a buffer apart, at most 1.4 (measured on
// PulseAudio, pipewire-pulse and PipeWire); a server can be back within a
// fifth of a second, so at a play a device late by more than a buffer is
// waited for, until it pulls or the four buffers are up, rather than kept
// until they are. Both signs are read at a play only; a device wrongly
// taken as lost costs one reopening.
// Dependencies: SDL2's audio subsystem.
#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <chrono>
#include <cstring>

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

// A device that does not pull for this many of its buffers is lost.
constexpr uint64_t kStalledBuffers = 4;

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

// The device's pulls are timed on the steady clock: SDL's thread keeps real
// time whatever the game's clock says, and the clock is safe to read on it.
uint64_t steady_ms() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t duration_ms(const SDL_AudioSpec& audio, size_t bytes) {
    const uint64_t frame_bytes = SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels;
    return frame_bytes == 0 || audio.freq <= 0 ? 0 : bytes / frame_bytes * 1000 / static_cast<uint64_t>(audio.freq);
}

// `driver` empty: the one the user named in SDL_AUDIODRIVER, else the first
// of SDL's that starts. `wanted` names the callback; the device opens
// paused, so it is not called yet.
SDL_AudioDeviceID open_device(const SDL_AudioSpec& wanted, const std::string& driver, SDL_AudioSpec& obtained) {
    if (SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()) != 0) {
        return 0;
    }
    SDL_AudioSpec desired = wanted;
    desired.samples = kDeviceFrames;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (device == 0) {
        SDL_AudioQuit();
    }
    return device;
}

}  // namespace

void SDLCALL SdlSound::Feed::pull(void* feed, Uint8* stream, int length) {
    auto& self = *static_cast<Feed*>(feed);
    const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    {
        const std::lock_guard lock(self.lock_);
        self.pulled_ms_ = steady_ms();
        const size_t taken = std::min(wanted, self.samples_.size() - self.next_);
        if (taken > 0) {
            std::memcpy(stream, self.samples_.data() + self.next_, taken);
        }
        std::memset(stream + taken, self.silence_, wanted - taken);
        self.next_ += taken;
    }
    self.pulled_.notify_all();
}

void SdlSound::Feed::set_silence(Uint8 silence) {
    const std::lock_guard lock(lock_);
    silence_ = silence;
}

void SdlSound::Feed::give(std::vector<Uint8> samples) {
    const std::lock_guard lock(lock_);
    samples_ = std::move(samples);
    next_ = 0;
}

bool SdlSound::Feed::has_sound() {
    const std::lock_guard lock(lock_);
    return !samples_.empty();
}

bool SdlSound::Feed::wait_taken(uint64_t ms) {
    std::unique_lock lock(lock_);
    return pulled_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return next_ == samples_.size(); });
}

void SdlSound::Feed::mark_pull() {
    const std::lock_guard lock(lock_);
    pulled_ms_ = steady_ms();
}

bool SdlSound::Feed::pulling(uint64_t pace_ms, uint64_t limit_ms) {
    std::unique_lock lock(lock_);
    const uint64_t last = pulled_ms_;
    const uint64_t since = steady_ms() - last;
    if (since <= pace_ms) {
        return true;
    }
    if (since > limit_ms) {
        return false;
    }
    return pulled_.wait_for(lock, std::chrono::milliseconds(limit_ms - since), [&] { return pulled_ms_ != last; });
}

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
    opening->feed = std::make_shared<Feed>();
    SDL_AudioSpec desired = wanted;
    desired.callback = &Feed::pull;
    desired.userdata = opening->feed.get();
    worker_ = std::thread([opening, desired, driver, wake = wake_loop_, previous = std::move(worker_)]() mutable {
        // SDL's audio is started and stopped by one thread at a time: a
        // release still under way ends first.
        if (previous.joinable()) {
            previous.join();
        }
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID device = open_device(desired, driver, obtained);
        const char* started = device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
        {
            const std::lock_guard lock(opening->lock);
            opening->device = device;
            opening->feed->set_silence(obtained.silence);
            opening->driver = started ? started : "";
            opening->done = true;
        }
        opening->finished.notify_all();
        // Wakes the event loop, which may be waiting with the sound (see is_wake).
        SDL_Event woken{};
        woken.type = wake_event_type();
        SDL_PushEvent(&woken);
        if (wake) {
            wake();
        }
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
    opened_at_ = SDL_GetTicks();
    removed_ = false;
    if (device_ != 0) {
        worked_with_ = opening_->driver;
        feed_ = std::move(opening_->feed);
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
    // It plays silence between sounds from now on, pulling all the time.
    feed_->mark_pull();
    SDL_PauseAudioDevice(device_, 0);
    if (wave && same_format(wave->audio, device_audio_)) {
        start(std::move(*wave));
    }
    return true;
}

void SdlSound::start(Wave&& wave) {
    sounding_until_ = SDL_GetTicks64() + duration_ms(wave.audio, wave.samples.size());
    feed_->give(std::move(wave.samples));
}

void SdlSound::device_removed(Uint32 which, Uint32 timestamp) {
    if (device_ != 0 && (which == device_ || which == 0) && timestamp >= opened_at_) {
        removed_ = true;
    }
}

bool SdlSound::lost() {
    if (removed_) {
        return true;
    }
    // SDL stops a device for good when it finds it gone: the sound server
    // ended, the headphones were unplugged.
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        return true;
    }
    // SDL's PipeWire driver says nothing: a device that stopped pulling.
    return !feed_->pulling(buffers_ms(1), buffers_ms(kStalledBuffers));
}

uint64_t SdlSound::buffers_ms(uint64_t buffers) const {
    const uint64_t frame_bytes = SDL_AUDIO_BITSIZE(device_audio_.format) / 8 * device_audio_.channels;
    return duration_ms(device_audio_, buffers * kDeviceFrames * frame_bytes);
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

    // A device of another format goes anyway: no wait for its verdict.
    if (device_ != 0 && (!same_format(device_audio_, wave.audio) || lost())) {
        close();
    }
    const uint64_t sound_ms = duration_ms(wave.audio, wave.samples.size());
    bool played = false;
    if (device_ != 0) {
        start(std::move(wave));
        played = true;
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
        played = device_ != 0 && feed_->has_sound();
    }
    if (played && wait) {
        // A device that stops pulling would keep the rest of the sound for
        // ever.
        played = feed_->wait_taken(sound_ms + buffers_ms(kStalledBuffers));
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
        feed_->give({});
        sounding_until_ = std::min<uint64_t>(sounding_until_, SDL_GetTicks64());
    }
}

void SdlSound::close() {
    waiting_.reset();
    if (device_ == 0) {
        return;
    }
    feed_->give({});
    // SDL's thread may pull from the feed until the device is closed.
    worker_ = std::thread([device = device_, feed = std::move(feed_), previous = std::move(worker_)]() mutable {
        if (previous.joinable()) {
            previous.join();
        }
        SDL_CloseAudioDevice(device);
        SDL_AudioQuit();
        feed.reset();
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
