// A child, or a cat on the mouse, playing at random: drags with every
// button and by finger (a hand resting meanwhile, other fingers and the
// mouse meddling), clicks and double-clicks on every control, presses while the
// dialog is up, both answers and the close command, size changes of the
// screen and time passing, the first second before the places are read
// included. After every single event it checks the rules of
// game_invariants.h. A click on the exit picture, "Закончить" or a close
// ends the program; the player then starts it again and goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "tests/robustness/game_invariants.h"
#include "tests/support/game_session.h"

namespace robustness {

using platform::MouseButton;
using platform::Point;
using platform::Rect;
using platform::Size;

class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    // A whole number from lo to hi, both included.
    int Between(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<uint32_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <class T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Between(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 engine_;  // its sequence is fixed by the standard, so a seed replays anywhere
};

class RandomPlayer {
public:
    RandomPlayer(uint32_t seed, long events) : dice_(seed), seed_(seed), budget_(events) {}

    // Plays until `events` events have been checked or a rule breaks.
    void Run();

    // The first broken rule with the seed, the event and the events before
    // it; empty while every rule holds.
    std::string failure;
    // What the session went through, for the report.
    struct Counts {
        long events = 0;
        long sessions = 0;
        long rounds = 0;
        long played_again = 0;
        long finished = 0;
        long exit_clicks = 0;
        long finger_carries = 0;
        long closes = 0;
        long resizes = 0;
    } counts;

private:
    void StartSession();
    void Fail(const std::string& why);
    void Note(const std::string& what);

    // One event outside the dialog: `post` queues it, a random while passes
    // and the rules are checked. False when the gesture under way must stop.
    bool Do(const std::string& what, const std::function<void()>& post, bool released = false);
    bool MoveTo(Point p);
    bool Press(MouseButton button, uint8_t clicks = 1);
    bool Release(MouseButton button);
    bool FingerDown(int finger, Point p);
    bool FingerMove(int finger, Point p);
    bool FingerUp(int finger);
    uint64_t RandomWait();

    // Where a carry begins, on a bug (mostly one not yet placed), and where
    // it ends: near its slot, another's, or anywhere.
    struct CarryPath {
        Point from;
        Point to;
    };
    CarryPath RandomCarryPath();

    // Gestures, each a few events.
    void Drag();
    void FingerDrag();
    void ClickControl();
    void Noise();
    void Resize();
    void ExitClick();

    MouseButton RandomButton();
    Size RandomScreen();
    Point RandomPointIn(Rect r);
    Point RandomPointOnScreen();

    // While the dialog is up, the program runs its own loop; these scheduled
    // actions act and check from inside it, one event at a time.
    void ArmDialogDriver();
    void ScheduleDialogStep(uint64_t delay_ms);
    void DialogStep();
    void QueueDialogAnswer();
    void QueueClickOn(widgets::TButton* button, bool release_elsewhere);

    Dice dice_;
    uint32_t seed_;
    long budget_;
    std::unique_ptr<test_support::GameSession> game_;
    std::unique_ptr<GameInvariants> invariants_;
    std::deque<std::string> recent_;
    uint64_t dialog_driver_ = 0;  // the one dialog driver that may act; older ones stand down
    bool dialog_seen_ = false;
    int dialog_steps_ = 0;
    std::deque<std::function<std::string()>> dialog_queue_;
    int next_finger_ = 1;  // a touch screen numbers each new touch anew
};

}  // namespace robustness
