// The sound of the SDL back-end: its audio device stays open while sounds
// of one format follow each other, and closes two seconds after the last
// sound has ended, the event loop waking for it even when nothing else
// happens; a device that opens late wakes the event loop for its sound; a
// device SDL finds gone, or whose thread stopped pulling, is opened anew at
// the next sound. On SDL's dummy audio driver, with SDL's clock replaced for
// the code under test by one the test sets, waits that pass on that clock at
// once (or, where a test says so, block for real), SDL's own wait and the
// one the back-end sleeps in under X11 alike, the device's opening and
// closing recorded on their way to SDL, and its thread's pulls passed on to
// the code under test, or kept from it. Those pulls keep real time, which
// the tests of a stopped device let pass.
#include "platform/sdl/sdl_sound.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace {

std::atomic<uint64_t> g_now_ms{0};
std::mutex g_calls_lock;
std::vector<std::string> g_calls;
std::vector<std::string> g_waits;          // the event loop's, on this thread
std::vector<std::string> g_starts;         // the drivers SDL's audio was started with
std::atomic<bool> g_opening_fails{false};  // as with the sound server down
// Every driver fails to start, SDL not asked: its drivers leak a little
// when a server is not there, which the leak checker would blame on us.
std::atomic<bool> g_starting_fails{false};
std::atomic<bool> g_device_lost{false};  // as when SDL finds the server gone
// How long the next opening takes, and whether it fails, as a server slow to
// refuse that is back a moment later.
std::atomic<int> g_slow_failing_openings{0};
// A sound server slow to answer: openings are held until the event loop
// waits with nothing to do, and end while it waits.
std::mutex g_opening_lock;
std::condition_variable g_opening_let_go;
bool g_openings_held = false;
// Where set, the event loop's wait with no deadline is SDL's own, blocking
// up to this long: longer than anything here takes, short of the test's
// time-out.
std::atomic<bool> g_waits_block{false};
constexpr int kLongestBlockingWaitMs = 10'000;
// The pulls of SDL's audio thread are kept from the code under test, as when
// the stream of a PipeWire server that ended stops pulling: the callback is
// never called again, and SDL says nothing.
std::atomic<bool> g_pulls_withheld{false};
// Whether a pull has taken samples of a sound (not silence), since the test
// last cleared it.
std::mutex g_pulls_lock;
std::condition_variable g_sound_pulled_changed;
bool g_sound_pulled = false;
SDL_AudioCallback g_pulled_callback = nullptr;  // the code under test's
void* g_pulled_userdata = nullptr;
// The dummy driver pulls every 93 ms; more than four of these without a pull
// and the device is taken as lost. A device late by more than one is waited
// for.
constexpr auto kLongerThanAStall = std::chrono::milliseconds(600);
constexpr auto kLate = std::chrono::milliseconds(200);
constexpr auto kLongestPullWait = std::chrono::seconds(5);

void record(const std::string& call) {
    const std::lock_guard lock(g_calls_lock);
    g_calls.push_back(call);
}

void hold_openings(bool held) {
    {
        const std::lock_guard lock(g_opening_lock);
        g_openings_held = held;
    }
    g_opening_let_go.notify_all();
}

// Holds the openings while it lives. Made after the back-end, it goes first:
// an opening still held when a check fails is let go before the back-end,
// ending, waits for it.
struct OpeningsHeld {
    OpeningsHeld() { hold_openings(true); }
    ~OpeningsHeld() { hold_openings(false); }
    OpeningsHeld(const OpeningsHeld&) = delete;
    OpeningsHeld& operator=(const OpeningsHeld&) = delete;
};

template <class Function>
Function sdl_function(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// SDL's audio thread pulls the code under test's callback through here.
void SDLCALL pull(void*, Uint8* stream, int length) {
    if (g_pulls_withheld) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    g_pulled_callback(g_pulled_userdata, stream, length);
    if (std::any_of(stream, stream + length, [](Uint8 byte) { return byte != 0; })) {
        {
            const std::lock_guard lock(g_pulls_lock);
            g_sound_pulled = true;
        }
        g_sound_pulled_changed.notify_all();
    }
}

void clear_sound_pulled() {
    const std::lock_guard lock(g_pulls_lock);
    g_sound_pulled = false;
}

bool sound_pulled_now() {
    const std::lock_guard lock(g_pulls_lock);
    return g_sound_pulled;
}

// Whether SDL's thread takes samples of a sound within a few of its pulls.
bool sound_pulled() {
    std::unique_lock lock(g_pulls_lock);
    return g_sound_pulled_changed.wait_for(lock, kLongestPullWait, [] { return g_sound_pulled; });
}

}  // namespace

// The functions below, defined in this program, are what the code under
// test (linked into it) calls in place of SDL's own. Those that record a
// call pass it on to SDL's function, found past this program.

extern "C" Uint64 SDL_GetTicks64(void) { return g_now_ms; }

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed_changes) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static const auto sdl = sdl_function<Open>("SDL_OpenAudioDevice");
    record("open " + std::to_string(desired->freq) + " Hz " + std::to_string(desired->channels) + " ch");
    {
        std::unique_lock lock(g_opening_lock);
        g_opening_let_go.wait(lock, [] { return !g_openings_held; });
    }
    if (g_slow_failing_openings > 0) {
        --g_slow_failing_openings;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return 0;
    }
    if (g_opening_fails) {
        return 0;
    }
    SDL_AudioSpec pulled = *desired;
    if (desired->callback) {
        // The device before is closed: its thread pulls no more.
        g_pulled_callback = desired->callback;
        g_pulled_userdata = desired->userdata;
        pulled.callback = &pull;
    }
    return sdl(device, capture, &pulled, obtained, allowed_changes);
}

extern "C" int SDL_AudioInit(const char* driver) {
    static const auto sdl = sdl_function<int (*)(const char*)>("SDL_AudioInit");
    {
        const std::lock_guard lock(g_calls_lock);
        g_starts.push_back(driver ? driver : "any");
    }
    return g_starting_fails ? -1 : sdl(driver);
}

extern "C" SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID device) {
    static const auto sdl = sdl_function<SDL_AudioStatus (*)(SDL_AudioDeviceID)>("SDL_GetAudioDeviceStatus");
    return g_device_lost ? SDL_AUDIO_STOPPED : sdl(device);
}

extern "C" void SDL_CloseAudioDevice(SDL_AudioDeviceID device) {
    static const auto sdl = sdl_function<void (*)(SDL_AudioDeviceID)>("SDL_CloseAudioDevice");
    record("close");
    sdl(device);
}

// Nothing happens while the event loop waits: its time passes at once.
extern "C" int SDL_WaitEventTimeout(SDL_Event*, int timeout_ms) {
    g_waits.push_back("wait " + std::to_string(timeout_ms) + " ms");
    g_now_ms += static_cast<uint64_t>(timeout_ms);
    return 0;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    if (!g_waits_block) {
        g_waits.push_back("wait for an event");
        return 1;
    }
    hold_openings(false);
    static const auto sdl = sdl_function<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    const bool woken = sdl(event, kLongestBlockingWaitMs) == 1;
    g_waits.push_back(woken ? "woken" : "not woken in " + std::to_string(kLongestBlockingWaitMs) + " ms");
    return woken ? 1 : 0;
}

namespace platform {

// The sleep of the back-end's wait under X11, once it has a window there.
// Without a deadline, an event comes at once, as SDL_WaitEvent says above;
// blocking, it waits for the wake alone: the X connection's traffic would
// pass for one.
void sleep_until_readable(int /*x_connection*/, int wake, int timeout_ms) {
    if (timeout_ms >= 0) {
        g_waits.push_back("wait " + std::to_string(timeout_ms) + " ms");
        g_now_ms += static_cast<uint64_t>(timeout_ms);
        return;
    }
    if (!g_waits_block) {
        g_waits.push_back("wait for an event");
        SDL_Event nothing_of_interest{};
        nothing_of_interest.type = SDL_USEREVENT;
        SDL_PushEvent(&nothing_of_interest);
        return;
    }
    hold_openings(false);
    pollfd woken{wake, POLLIN, 0};
    g_waits.push_back(poll(&woken, 1, kLongestBlockingWaitMs) == 1
                          ? "woken"
                          : "not woken in " + std::to_string(kLongestBlockingWaitMs) + " ms");
}

namespace {

// The event loop sleeps in SDL's own wait until the program has a window
// (and off X11), on the window's X connection from then on.
struct Loop {
    const char* what;
    bool window;
};
constexpr Loop kLoops[] = {{"in SDL's wait, without a window", false}, {"on the X connection of a window", true}};

void make_window_for(SdlPlatform& system, const Loop& loop) {
    if (loop.window) {
        ASSERT_NE(system.create_window({"Ворбилон", {200, 100}, true, false}), 0u);
    }
}

class SdlSoundTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char pattern[] = "/tmp/krampliki-sound-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        folder_ = pattern;
        g_waits.clear();
        g_opening_fails = false;
        g_starting_fails = false;
        g_device_lost = false;
        g_slow_failing_openings = 0;
        g_waits_block = false;
        g_pulls_withheld = false;
        clear_sound_pulled();
        const std::lock_guard lock(g_calls_lock);
        g_calls.clear();
        g_starts.clear();
    }
    void TearDown() override {
        for (const std::string& file : files_) {
            unlink(file.c_str());
        }
        rmdir(folder_.c_str());
    }

    // A 16-bit PCM WAVE file of `ms` milliseconds at a steady level, which
    // tells its samples from the silence a device plays between sounds.
    std::string wave(int rate, int channels, int ms) {
        const std::string path =
            folder_ + "/" + std::to_string(rate) + "-" + std::to_string(channels) + "-" + std::to_string(ms) + ".wav";
        const uint32_t data_bytes = static_cast<uint32_t>(rate * ms / 1000 * channels * 2);
        std::ofstream out(path, std::ios::binary);
        const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + data_bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(static_cast<uint16_t>(channels));
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate * channels * 2));
        u16(static_cast<uint16_t>(channels * 2));
        u16(16);
        out.write("data", 4);
        u32(data_bytes);
        for (uint32_t i = 0; i < data_bytes / 2; ++i) {
            u16(0x1000);
        }
        files_.push_back(path);
        return path;
    }

    static std::vector<std::string> calls() {
        const std::lock_guard lock(g_calls_lock);
        return g_calls;
    }
    static std::vector<std::string> starts() {
        const std::lock_guard lock(g_calls_lock);
        return g_starts;
    }
    static void clear_starts() {
        const std::lock_guard lock(g_calls_lock);
        g_starts.clear();
    }

    std::string folder_;
    std::vector<std::string> files_;
};

TEST_F(SdlSoundTest, ClosesTheDeviceTwoSecondsAfterTheLastSoundHasEnded) {
    const std::string half_second = wave(44100, 1, 500);
    SdlSound sound;
    EXPECT_EQ(sound.quiet_deadline(), std::nullopt) << "no device before the first sound";

    g_now_ms = 1000;
    ASSERT_TRUE(sound.play(half_second, false));
    EXPECT_EQ(sound.quiet_deadline(), std::optional<uint64_t>(3500));
    sound.close_if_quiet(3499);

    g_now_ms = 1400;  // the next sound before that one ended
    ASSERT_TRUE(sound.play(half_second, false));
    EXPECT_EQ(sound.quiet_deadline(), std::optional<uint64_t>(3900));
    sound.close_if_quiet(3500);

    g_now_ms = 1600;  // cut off: it ends now
    sound.stop();
    EXPECT_EQ(sound.quiet_deadline(), std::optional<uint64_t>(3600));
    sound.close_if_quiet(3599);
    EXPECT_EQ(calls(), std::vector<std::string>{"open 44100 Hz 1 ch"}) << "closed before its time";

    sound.close_if_quiet(3600);
    EXPECT_EQ(sound.quiet_deadline(), std::nullopt);
    sound.settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{"open 44100 Hz 1 ch", "close"}));
}

TEST_F(SdlSoundTest, KeepsTheDeviceOpenWhileTheSoundsFormatStaysTheSame) {
    const std::string mono = wave(44100, 1, 100);
    const std::string stereo = wave(48000, 2, 100);
    SdlSound sound;
    const struct {
        const std::string& file;
        std::vector<std::string> calls;  // all since the first sound
    } steps[] = {
        {mono, {"open 44100 Hz 1 ch"}},
        {mono, {"open 44100 Hz 1 ch"}},
        {mono, {"open 44100 Hz 1 ch"}},
        {stereo, {"open 44100 Hz 1 ch", "close", "open 48000 Hz 2 ch"}},
        {stereo, {"open 44100 Hz 1 ch", "close", "open 48000 Hz 2 ch"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        ASSERT_TRUE(sound.play(step.file, false));
        // A new format waits for the old device's release, which may outlast
        // the play's wait for the device.
        sound.settle();
        EXPECT_EQ(calls(), step.calls);
    }
}

// A sound server that was down, or restarted under an open device, is
// asked again at the next sound: once a sound, never in between.
TEST_F(SdlSoundTest, AFailedOrLostDeviceIsOpenedAgainAtTheNextSound) {
    const std::string sound_file = wave(44100, 1, 100);
    SdlSound sound;
    const std::string open = "open 44100 Hz 1 ch";

    g_opening_fails = true;
    EXPECT_FALSE(sound.play(sound_file, false));
    EXPECT_FALSE(sound.play(sound_file, false));
    EXPECT_EQ(sound.quiet_deadline(), std::nullopt) << "no device, so nothing to wake for";
    EXPECT_EQ(calls(), (std::vector<std::string>{open, open}));

    g_opening_fails = false;  // the server is back
    EXPECT_TRUE(sound.play(sound_file, false));
    EXPECT_NE(sound.quiet_deadline(), std::nullopt);
    EXPECT_EQ(calls(), (std::vector<std::string>{open, open, open}));

    g_device_lost = true;  // and gone again, SDL says, while the device was open
    EXPECT_TRUE(sound.play(sound_file, false));
    g_device_lost = false;
    EXPECT_TRUE(sound.play(sound_file, false));
    sound.settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{open, open, open, "close", open}));
}

// SDL's PipeWire driver says nothing when the server ends: the stream's
// thread just stops pulling, and SDL still calls the device playing. A device
// that does not pull for four of its buffers is opened anew at the next
// sound, which the new device plays, even when it stopped only a moment
// before (the server can be back that soon); one that pulls on is kept,
// and so is one that is late but pulls again.
TEST_F(SdlSoundTest, ADeviceThatStoppedPullingIsOpenedAgainAtTheNextSound) {
    const std::string sound_file = wave(44100, 1, 100);
    const std::string open = "open 44100 Hz 1 ch";
    const struct {
        const char* what;
        std::chrono::milliseconds quiet;  // between the sounds
        bool pulls_stop;
        bool pulls_again;  // before the second sound
        std::vector<std::string> calls;
    } cases[] = {
        {"the device pulls on", kLongerThanAStall, false, false, {open}},
        {"the device stopped pulling long ago", kLongerThanAStall, true, false, {open, "close", open}},
        {"the device stopped pulling a moment ago", kLate, true, false, {open, "close", open}},
        {"the device is late, and pulls again", kLate, true, true, {open}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const std::lock_guard lock(g_calls_lock);
            g_calls.clear();
        }
        SdlSound sound;
        ASSERT_TRUE(sound.play(sound_file, false));
        ASSERT_TRUE(sound_pulled()) << "the device never pulled";
        g_pulls_withheld = c.pulls_stop;
        std::this_thread::sleep_for(c.quiet);
        g_pulls_withheld = c.pulls_stop && !c.pulls_again;
        clear_sound_pulled();
        EXPECT_TRUE(sound.play(sound_file, false));
        sound.settle();
        EXPECT_EQ(calls(), c.calls);
        g_pulls_withheld = false;  // the new device's server is there
        EXPECT_TRUE(sound_pulled()) << "the sound did not reach the device";
    }
}

// A play that waits for its sound returns once the device has taken all of
// it, or, false, once the device has stopped pulling, which would otherwise
// keep the game waiting for ever.
TEST_F(SdlSoundTest, AWaitForTheSoundEndsWhenTheDeviceStopsPulling) {
    const std::string sound_file = wave(44100, 1, 300);
    const struct {
        const char* what;
        bool pulls_stop;
        bool played;
    } cases[] = {
        {"the device pulls on", false, true},
        {"the device stopped pulling", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SdlSound sound;
        ASSERT_TRUE(sound.play(sound_file, false));
        ASSERT_TRUE(sound_pulled()) << "the device never pulled";
        g_pulls_withheld = c.pulls_stop;
        EXPECT_EQ(sound.play(sound_file, true), c.played);
        g_pulls_withheld = false;
    }
}

// A sound asked for while a try begun for an earlier one is still under way
// (the server came back meanwhile) gets a try of its own when that one fails.
TEST_F(SdlSoundTest, ASoundAskedForDuringAnOlderTryGetsATryOfItsOwn) {
    const std::string sound_file = wave(44100, 1, 100);
    SdlSound sound;
    const std::string open = "open 44100 Hz 1 ch";
    g_slow_failing_openings = 1;
    EXPECT_TRUE(sound.play(sound_file, false)) << "it waits for its device";
    EXPECT_TRUE(sound.play(sound_file, false)) << "the same";
    sound.settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{open, open}));
    EXPECT_NE(sound.quiet_deadline(), std::nullopt) << "the second sound was not played";

    // A sound that had its own try and failed waits for the next sound.
    sound.close();
    sound.settle();
    g_slow_failing_openings = 1;
    EXPECT_TRUE(sound.play(sound_file, false));
    sound.settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{open, open, "close", open}));
    EXPECT_EQ(sound.quiet_deadline(), std::nullopt);
}

// After a failure the next tries go to the driver that worked before, or
// else to the sound server's, which fails without a word while the server
// is down: ALSA, next in SDL's order, would print its complaint again at
// every sound. A driver the user names is always the one used.
TEST_F(SdlSoundTest, AfterAFailureTheSoundServerIsAskedUnlessADriverWorkedOrWasNamed) {
    const std::string sound_file = wave(44100, 1, 100);
    {
        SCOPED_TRACE("nothing worked yet, no driver named");
        unsetenv("SDL_AUDIODRIVER");
        g_starting_fails = true;
        SdlSound sound;
        EXPECT_FALSE(sound.play(sound_file, false));
        EXPECT_FALSE(sound.play(sound_file, false));
        EXPECT_EQ(starts(), (std::vector<std::string>{"any", "pulseaudio"}));
    }
    {
        SCOPED_TRACE("the dummy driver named, then failing");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_starting_fails = false;
        g_opening_fails = true;
        SdlSound sound;
        clear_starts();
        EXPECT_FALSE(sound.play(sound_file, false));
        EXPECT_FALSE(sound.play(sound_file, false));
        EXPECT_EQ(starts(), (std::vector<std::string>{"any", "any"}));
    }
    {
        SCOPED_TRACE("the dummy driver worked, then the device failed");
        g_opening_fails = false;
        SdlSound sound;
        EXPECT_TRUE(sound.play(sound_file, false));
        unsetenv("SDL_AUDIODRIVER");
        g_device_lost = true;
        g_starting_fails = true;
        // The lost device's release comes first, so the new opening may
        // outlast the play's wait: seen through.
        sound.play(sound_file, false);
        sound.settle();
        clear_starts();
        EXPECT_FALSE(sound.play(sound_file, false));
        EXPECT_EQ(starts(), std::vector<std::string>{"dummy"});
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// An open device keeps a thread of SDL's awake, so the event loop wakes
// for the quiet close when no timer of the game comes sooner, and once the
// device is closed no longer waits for it. The back-end needs a display:
// this runs on a private X server.
TEST_F(SdlSoundTest, TheEventLoopWakesForTheQuietCloseAndThenNoMore) {
    const std::string half_second = wave(44100, 1, 500);
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.what);
        SdlPlatform system;
        make_window_for(system, loop);
        g_now_ms = 1000;
        ASSERT_TRUE(system.play_wave_file(half_second, false));
        const struct {
            std::optional<uint64_t> deadline;  // the game's next timer
            const char* wait;
        } steps[] = {
            {1200, "wait 200 ms"},   // a timer before the close
            {9000, "wait 2300 ms"},  // the close before the timer: 3500
            {9000, "wait 5500 ms"},  // closed: the timer alone
            {std::nullopt, "wait for an event"},
        };
        for (const auto& step : steps) {
            // The event loop's round: every event taken, then the wait.
            for (Event event; system.poll_event(event);) {
            }
            g_waits.clear();
            system.wait_event(step.deadline);
            EXPECT_EQ(g_waits, std::vector<std::string>{step.wait});
        }
    }
}

// A sound server slower to answer than a pointing waits: the device opens
// while the event loop waits with no deadline and nothing else happens. Its
// sound starts then, not at the next input: a child resting the pointer on a
// bug would hear nothing.
TEST_F(SdlSoundTest, ADeviceOpenedAfterThePointingStoppedWaitingWakesTheEventLoopForItsSound) {
    const std::string sound_file = wave(44100, 1, 500);
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.what);
        {
            const std::lock_guard lock(g_calls_lock);
            g_calls.clear();
        }
        g_waits.clear();
        g_waits_block = false;
        clear_sound_pulled();
        SdlPlatform system;
        make_window_for(system, loop);
        // SDL's news of the audio devices it finds as its audio starts would
        // wake the loop before the device is open.
        SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
        const OpeningsHeld held;
        ASSERT_TRUE(system.play_wave_file(sound_file, false)) << "it starts once the device is open";
        EXPECT_FALSE(sound_pulled_now()) << "the device cannot be open yet";

        // The rest of the event loop's round: every event taken, then the wait.
        const auto take_events = [&] {
            for (Event event; system.poll_event(event);) {
            }
        };
        take_events();
        g_waits_block = true;
        system.wait_event(std::nullopt);
        take_events();
        EXPECT_EQ(g_waits, std::vector<std::string>{"woken"});
        EXPECT_TRUE(sound_pulled()) << "the sound did not start";
        EXPECT_EQ(calls(), std::vector<std::string>{"open 44100 Hz 1 ch"});
    }
}

}  // namespace
}  // namespace platform
