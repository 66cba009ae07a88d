// WAVE playback by path through SDL2's own audio: one sound at a time.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Reads the file anew, cuts off the sound still playing and plays the new
    // one once; with `wait` returns when it has ended, or, false, when the
    // device stopped taking it. A device that is not open yet, or that is
    // lost, is opened first; when that takes long, the sound starts once it
    // is open (see `poll`). False, and the old sound left alone, when the
    // file cannot be used or the device cannot be opened; the next call tries
    // the device again.
    bool play(const std::string& path, bool wait);
    // Stops the sound, or the one waiting for its device; nothing happens
    // when none plays.
    void stop();
    // Stops the sound and releases the audio device. The release finishes
    // on a thread of its own: SDL's audio thread waits twice the device's
    // buffer (184 ms) before it ends, and the event loop must not stand
    // still meanwhile, least of all during a carry.
    void close();
    // Returns once the device's opening or release under way has finished;
    // before SDL quits.
    void settle();
    // For the event loop, after it wakes: a device whose opening outlasted
    // `play`'s wait is taken over, and the sound waiting for it starts.
    void poll();
    // The event an opening that outlasted `play`'s wait posts when it ends:
    // whoever takes it from the queue calls `poll`.
    static bool is_wake(const SDL_Event& event) { return event.type == wake_event_type(); }
    // Called on the opening's thread after that event is posted, for an
    // event loop that does not sleep in SDL's wait. Set before the first play.
    void wake_loop_with(std::function<void()> wake) { wake_loop_ = std::move(wake); }
    // SDL's word that a playback device went: `which` is the open device's
    // id, or 0 for one not open by that id (sdl2-compat over SDL 3, whose
    // device opened as the default stays playing into nothing when its
    // server ends, and only the system's device is said to be removed).
    void device_removed(Uint32 which, Uint32 timestamp);

    // An open device keeps a thread of SDL's waking all the time, so it is
    // closed once it has been quiet for a while. The event loop waits no
    // longer than this moment and then calls `close_if_quiet`.
    std::optional<uint64_t> quiet_deadline() const;
    void close_if_quiet(uint64_t now_ms);

private:
    // Registered with SDL, so that no other event of the program's own
    // passes for the wake.
    static Uint32 wake_event_type();

    struct Wave {
        SDL_AudioSpec audio{};  // rate, sample format, channels
        std::vector<Uint8> samples;
    };
    // What a device plays: SDL's audio thread takes the sound from here,
    // silence once it has all been taken, and each time notes when it came.
    class Feed {
    public:
        // SDL's audio callback; `feed` is the Feed.
        static void SDLCALL pull(void* feed, Uint8* stream, int length);
        void set_silence(Uint8 silence);
        // The sound that the device plays from its next pull on; none stops it.
        void give(std::vector<Uint8> samples);
        bool has_sound();
        // Until the sound has all been taken, or `ms` have passed; false when
        // it has not all been taken.
        bool wait_taken(uint64_t ms);
        // Now, as the device starts pulling.
        void mark_pull();
        // Whether SDL's thread pulls still: it has pulled in the last
        // `pace_ms`, or it pulls again, waited for, within `limit_ms` of
        // its last pull.
        bool pulling(uint64_t pace_ms, uint64_t limit_ms);

    private:
        std::mutex lock_;
        std::condition_variable pulled_;
        std::vector<Uint8> samples_;
        size_t next_ = 0;  // the first byte not yet taken
        Uint8 silence_ = 0;
        uint64_t pulled_ms_ = 0;  // when it last pulled, on the steady clock
    };
    // An opening on the worker thread, and what came of it.
    struct Opening {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        SDL_AudioDeviceID device = 0;
        std::shared_ptr<Feed> feed;
        std::string driver;  // SDL's driver of the device
        SDL_AudioSpec wanted{};
    };

    void begin_opening(const SDL_AudioSpec& wanted);
    // Waits up to `ms` (nullopt: as long as it takes) for the opening to
    // finish and takes its device over; false when it has not finished.
    bool finish_opening(std::optional<uint64_t> ms);
    void start(Wave&& wave);
    // SDL said the device is gone, or its thread stopped taking sound.
    bool lost();
    // How long the device takes to play `buffers` of its buffers.
    uint64_t buffers_ms(uint64_t buffers) const;

    SDL_AudioDeviceID device_ = 0;
    Uint32 opened_at_ = 0;          // SDL's ticks when the open device was taken over
    bool removed_ = false;          // SDL said the open device went
    std::shared_ptr<Feed> feed_;    // the open device's
    SDL_AudioSpec device_audio_{};  // what the open device was opened for
    bool failed_before_ = false;    // an opening has failed in this run
    std::string worked_with_;       // the driver of the last device opened
    uint64_t sounding_until_ = 0;   // when the last queued sound ends
    std::shared_ptr<Opening> opening_;
    std::optional<Wave> waiting_;       // to play once the device is open
    bool opening_for_waiting_ = false;  // the opening under way began for the waiting sound
    std::thread worker_;                // the device's last opening or release
    std::function<void()> wake_loop_;
};

}  // namespace platform
