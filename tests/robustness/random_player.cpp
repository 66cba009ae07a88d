/*
 * Plays the game with random drags, finger carries, clicks, resizes and close commands until an
 * event budget is spent or a rule breaks. Run picks one action at a time, and each action sends
 * its events through Do, which notes the event, posts it, lets virtual time run and has the
 * invariants check the result. Do's answer tells the action whether to go on, so a gesture stops
 * as soon as the program ends or fails. The dialog keeps control in a loop of its own, so a chain
 * of timed steps, armed before each release, plays it from inside. The first failure is kept, with
 * the seed and the last events, and ends the run.
 */
#include "tests/robustness/random_player.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace robustness {

namespace {

using platform::Key;

// The switch names each button and has no default; the question mark is reached only by a value
// outside the three.
const char* NameOf(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    }
    return "?";
}

std::string Show(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

// The budget is looked at only between actions, so a gesture or a dialog under way may run past
// it. Of 1000 rolls 330 drag, 120 carry by finger, 200 click a control, 345 make noise, 3 resize,
// 1 clicks the exit picture and 1 sends the close command. A roll of 640, for example, passes the
// first two bounds and clicks a control.
void RandomPlayer::Run() {
    StartSession();
    while (failure.empty() && counts.events < budget_) {
        if (game_->app().Terminated()) {
            StartSession();
        }
        const int roll = dice_.Between(1, 1000);
        if (roll <= 330) {
            Drag();
        } else if (roll <= 450) {
            FingerDrag();
        } else if (roll <= 650) {
            ClickControl();
        } else if (roll <= 995) {
            Noise();
        } else if (roll <= 998) {
            Resize();
        } else if (roll <= 999) {
            ExitClick();
        } else {
            ++counts.closes;
            Do("the system's close command", [this] { game_->system.close_request(game_->form().WindowId()); });
        }
    }
}

// The checker goes first because it holds a reference to the game, and the old game goes before
// the new one is built. The start is noted while there is no game, so it is stamped 0 ms. The new
// checker comes only after Start, as it takes the bugs' places from the window's layout.
void RandomPlayer::StartSession() {
    invariants_.reset();
    game_.reset();
    ++counts.sessions;
    dialog_seen_ = false;
    dialog_queue_.clear();
    const Size screen = RandomScreen();
    Note("start on a screen " + std::to_string(screen.w) + " x " + std::to_string(screen.h));
    game_ = std::make_unique<test_support::GameSession>(screen);
    game_->Start();
    invariants_ = std::make_unique<GameInvariants>(*game_);
}

// Only the first failure is written; later ones may merely follow from it. The events are listed
// oldest first, so the last line is the event nearest the failure.
void RandomPlayer::Fail(const std::string& why) {
    if (!failure.empty()) {
        return;
    }
    std::ostringstream text;
    text << why << "\nseed " << seed_ << ", event " << counts.events << ", session " << counts.sessions
         << ", virtual time " << game_->system.now_ms() << " ms; the last events:";
    for (const std::string& event : recent_) {
        text << "\n  " << event;
    }
    failure = text.str();
}

// Keeps the last 40 events: the 41st pushes out the oldest. The time is the virtual clock when the
// note is made, before the event's own wait has run.
void RandomPlayer::Note(const std::string& what) {
    recent_.push_back(std::to_string(game_ ? game_->system.now_ms() : 0) + " ms: " + what);
    if (recent_.size() > 40) {
        recent_.pop_front();
    }
}

// Of 100 waits 30 are zero, 60 last up to 40 ms, 8 up to 400 ms and 2 up to 1500 ms. Quick events
// thus pile up between ticks, while a long wait now and then lets slower timers run out.
uint64_t RandomPlayer::RandomWait() {
    const int roll = dice_.Between(1, 100);
    if (roll <= 30) {
        return 0;  // the next event comes before any timer tick
    }
    if (roll <= 90) {
        return static_cast<uint64_t>(dice_.Between(1, 40));
    }
    if (roll <= 98) {
        return static_cast<uint64_t>(dice_.Between(40, 400));
    }
    return static_cast<uint64_t>(dice_.Between(400, 1500));
}

// Returns true only while the program still runs and nothing has failed; otherwise the caller must
// drop the rest of its gesture. Once it has returned false, further calls post nothing until a new
// session starts. `released` must be true for every event that may put a bug down, or the checker
// would report a proper drop as a move out of turn.
bool RandomPlayer::Do(const std::string& what, const std::function<void()>& post, bool released) {
    if (!failure.empty() || game_->app().Terminated()) {
        return false;
    }
    ++counts.events;
    const uint64_t wait = RandomWait();
    // Noted before it is posted, so that a failure inside RunFor still lists the event that led to
    // it.
    Note(what + ", then " + std::to_string(wait) + " ms");
    if (released) {
        // Only a release can end a round and open the dialog.
        ArmDialogDriver();
    }
    post();
    try {
        // If the event opens the dialog, the dialog's loop runs inside this call, and the driver
        // armed above has to answer it from there.
        game_->RunFor(wait);
    } catch (const platform::HeadlessScriptEnded&) {
        Fail("the program waited for input with nothing left to give it");
        return false;
    } catch (const platform::ProcessExit& exit) {
        Fail("the program ended itself with code " + std::to_string(exit.code));
        return false;
    }
    // DialogStep set the flag while the dialog showed; now it is gone, so the round was answered.
    // An ended program counts as finished, a running one as played again. The conditional yields
    // the counter itself, so the increment reaches the chosen one.
    if (dialog_seen_ && !game_->DialogShowing()) {
        dialog_seen_ = false;
        ++(game_->app().Terminated() ? counts.finished : counts.played_again);
    }
    if (const std::string broken = invariants_->Check(released); !broken.empty()) {
        Fail(broken);
    }
    return failure.empty() && !game_->app().Terminated();
}

bool RandomPlayer::MoveTo(Point p) {
    return Do("move to " + Show(p), [this, p] { game_->system.move_to(p); });
}

bool RandomPlayer::Press(MouseButton button, uint8_t clicks) {
    return Do(std::string("press ") + NameOf(button) + (clicks == 2 ? " (double-click)" : ""),
              [this, button, clicks] { game_->system.press(button, clicks); });
}

bool RandomPlayer::Release(MouseButton button) {
    return Do(
        std::string("release ") + NameOf(button), [this, button] { game_->system.release(button); }, true);
}

bool RandomPlayer::FingerDown(int finger, Point p) {
    return Do("finger " + std::to_string(finger) + " down at " + Show(p),
              [this, finger, p] { game_->system.finger_down(finger, p); });
}

bool RandomPlayer::FingerMove(int finger, Point p) {
    return Do("finger " + std::to_string(finger) + " to " + Show(p),
              [this, finger, p] { game_->system.finger_move(finger, p); });
}

// Passed on as a release, like that of a mouse button, so the checker allows the bug carried last
// to be put down. This holds for any finger, not just the carrying one.
bool RandomPlayer::FingerUp(int finger) {
    return Do(
        "finger " + std::to_string(finger) + " up", [this, finger] { game_->system.finger_up(finger); }, true);
}

// Left comes 70 times in 100, right and middle 15 times each.
MouseButton RandomPlayer::RandomButton() {
    if (dice_.Chance(70)) {
        return MouseButton::Left;
    }
    return dice_.Chance(50) ? MouseButton::Right : MouseButton::Middle;
}

// The right and bottom edges count as outside, hence the minus one; the rectangle must not be
// empty, or the upper bound would fall below the lower. Braces evaluate left to right, so x is
// always drawn before y and a seed gives the same point again.
Point RandomPlayer::RandomPointIn(Rect r) {
    return {dice_.Between(r.x, r.right() - 1), dice_.Between(r.y, r.bottom() - 1)};
}

// Half the screens are common sizes; the others draw width and height apart, so odd shapes such as
// 800 x 1080 come up too. Heights under 600 are possible either way, which brings the checker's
// rule for short screens into play.
Size RandomPlayer::RandomScreen() {
    static constexpr Size kCommon[] = {{800, 480},   {1024, 600}, {1024, 768}, {1280, 720},
                                       {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};
    if (dice_.Chance(50)) {
        return dice_.Pick(kCommon);
    }
    return {dice_.Between(800, 1920), dice_.Between(480, 1080)};
}

Point RandomPlayer::RandomPointOnScreen() {
    const Size screen = game_->system.screen_size();
    if (dice_.Chance(5)) {
        // Beyond the screen's edges: only a carried bug still gets the mouse there.
        return {dice_.Between(-400, screen.w + 400), dice_.Between(-400, screen.h + 400)};
    }
    return {dice_.Between(0, screen.w - 1), dice_.Between(0, screen.h - 1)};
}

// Gives a start on a bug's upper part, where it stands now, and an end for the carry. Of 100 ends
// 65 lie within 130 pixels each way of the bug's own slot, 15 within 60 pixels of a slot drawn
// from all bugs, which may be its own again, and 20 anywhere. Nothing is posted here, so the path
// holds only if it is used before the bug moves.
RandomPlayer::CarryPath RandomPlayer::RandomCarryPath() {
    // Mostly bugs not yet placed, so rounds come to their end.
    int bug = dice_.Between(1, Unit1::kBugCount);
    // A placed bug is drawn again up to three times, each with a chance of 85 in 100. Placed bugs
    // therefore still get picked up now and then, and the loop ends even when all are placed.
    for (int tries = 0; tries < 3 && Unit1::Placed[bug] && dice_.Chance(85); ++tries) {
        bug = dice_.Between(1, Unit1::kBugCount);
    }
    const Rect body = game_->bug(bug).BoundsRect();
    const Point from{dice_.Between(body.x + 10, body.right() - 10), dice_.Between(body.y + 5, body.y + 60)};
    Point to;
    const int aim = dice_.Between(1, 100);
    if (aim <= 65) {
        const Point slot = game_->SlotCentre(bug);
        to = {slot.x + dice_.Between(-130, 130), slot.y + dice_.Between(-130, 130)};
    } else if (aim <= 80) {
        const Point slot = game_->SlotCentre(dice_.Between(1, Unit1::kBugCount));
        to = {slot.x + dice_.Between(-60, 60), slot.y + dice_.Between(-60, 60)};
    } else {
        to = RandomPointOnScreen();
    }
    return {from, to};
}

void RandomPlayer::Drag() {
    const auto [from, to] = RandomCarryPath();
    const MouseButton button = RandomButton();
    if (!MoveTo(from) || !Press(button)) {
        return;
    }
    const int steps = dice_.Between(1, 8);
    for (int step = 1; step <= steps; ++step) {
        // Multiplies before dividing, because step / steps alone would be 0 until the last step.
        // From x 100 to 500 in 4 steps, step 1 gives 100 + 400 * 1 / 4 = 200, then up to 20 pixels
        // either way. The last step leaves this point out and goes exactly to the end.
        const Point on_the_way{from.x + (to.x - from.x) * step / steps + dice_.Between(-20, 20),
                               from.y + (to.y - from.y) * step / steps + dice_.Between(-20, 20)};
        if (!MoveTo(step == steps ? to : on_the_way)) {
            return;
        }
        if (dice_.Chance(5)) {
            // Another button pressed and let go on the way.
            const MouseButton other = RandomButton();
            // The other button may be the carrying one again; its release then lets go halfway,
            // and the remaining moves and the last release come with that button already up.
            if (!Press(other) || !Release(other)) {
                return;
            }
        }
    }
    Release(button);
}

void RandomPlayer::FingerDrag() {
    ++counts.finger_carries;
    const auto [from, to] = RandomCarryPath();
    // Every step must go on only while the program runs; the fingers still
    // down are lifted at the end, whatever happened, so none rests for good.
    std::vector<int> down;
    // Stops at the first lift that returns false. The early returns below skip it for the same
    // reason: after a false from Do no lift would be posted any more.
    const auto lift_all = [this, &down] {
        for (const int finger : down) {
            if (!FingerUp(finger)) {
                return;
            }
        }
    };
    if (dice_.Chance(30)) {
        // A hand resting on the screen first.
        for (int rest = dice_.Between(1, 4); rest > 0; --rest) {
            // Finger numbers only go up, across sessions too, so a new finger is never taken for
            // one lifted before.
            down.push_back(next_finger_++);
            if (!FingerDown(down.back(), RandomPointOnScreen())) {
                return;
            }
        }
    }
    const int finger = next_finger_++;
    down.push_back(finger);
    if (!FingerDown(finger, from)) {
        return;
    }
    const int steps = dice_.Between(1, 8);
    for (int step = 1; step <= steps; ++step) {
        const Point on_the_way{from.x + (to.x - from.x) * step / steps + dice_.Between(-20, 20),
                               from.y + (to.y - from.y) * step / steps + dice_.Between(-20, 20)};
        if (!FingerMove(finger, step == steps ? to : on_the_way)) {
            return;
        }
        if (dice_.Chance(8)) {
            // Another finger taps somewhere on the way.
            const int other = next_finger_++;
            if (!FingerDown(other, RandomPointOnScreen()) || !FingerUp(other)) {
                return;
            }
        }
        if (dice_.Chance(5)) {
            // The mouse meddles.
            const MouseButton button = RandomButton();
            if (!MoveTo(RandomPointOnScreen()) || !Press(button) || !Release(button)) {
                return;
            }
        }
    }
    // The carrying finger lifts first or after the resting ones.
    if (dice_.Chance(50)) {
        // The carrying finger was added last, so this turns {7, 8, 9} into {9, 7, 8} and lifts 9
        // first. With a single finger it changes nothing.
        std::rotate(down.begin(), std::prev(down.end()), down.end());
    }
    lift_all();
}

// Takes a point within a control's bounds without asking whether the control is visible or
// covered, so hidden markers are clicked as well. In 30 of 100 cases a second press follows,
// marked as a double-click.
void RandomPlayer::ClickControl() {
    widgets::TControl* targets[] = {&game_->bug(dice_.Between(1, Unit1::kBugCount)),
                                    &game_->marker(dice_.Between(1, Unit1::kBugCount)), game_->form().ImageMain,
                                    game_->form().Label1, game_->form().ImageBackground};
    const Point at = RandomPointIn(dice_.Pick(targets)->BoundsRect());
    const MouseButton button = RandomButton();
    if (!MoveTo(at) || !Press(button)) {
        return;
    }
    if (dice_.Chance(30)) {
        if (!Release(button) || !Press(button, 2)) {
            return;
        }
    }
    // One time in ten the button stays down, and the following actions play on with it held.
    if (dice_.Chance(90)) {
        Release(button);
    }
}

// Sends single events with no partner: a press without its release, a release without a press, or
// nothing but a wait. Gestures may therefore start in the middle of whatever this left behind.
void RandomPlayer::Noise() {
    switch (dice_.Between(1, 5)) {
    case 1:
    case 2: MoveTo(RandomPointOnScreen()); break;
    case 3: Press(RandomButton(), dice_.Chance(20) ? 2 : 1); break;
    case 4: Release(RandomButton()); break;
    default: Do("time passes", [] {}); break;
    }
}

// The checker is not told about the new size; it finds out by comparing the window's client size
// with the one it last saw.
void RandomPlayer::Resize() {
    ++counts.resizes;
    const Size screen = RandomScreen();
    Do("the screen becomes " + std::to_string(screen.w) + " x " + std::to_string(screen.h),
       [this, screen] { game_->system.resize_screen(screen); });
}

void RandomPlayer::ExitClick() {
    ++counts.exit_clicks;
    const Point at = RandomPointIn(game_->form().Image1->BoundsRect());
    if (MoveTo(at) && Press(MouseButton::Left)) {
        Release(MouseButton::Left);
    }
}

void RandomPlayer::ArmDialogDriver() {
    // Due a millisecond after the release, so it never runs before the
    // release is handled; a driver armed by an earlier release and still
    // waiting could run first and find no dialog yet.
    ++dialog_driver_;
    ScheduleDialogStep(1);
}

// The step carries the number of its driver and does nothing if a newer one has been armed
// meanwhile. If a release raises the number from 7 to 8, a waiting step of driver 7 wakes, sees 8
// and lets its chain end. So only one chain plays the dialog at a time.
void RandomPlayer::ScheduleDialogStep(uint64_t delay_ms) {
    const uint64_t driver = dialog_driver_;
    game_->system.at(game_->system.now_ms() + delay_ms, [this, driver] {
        if (driver == dialog_driver_) {
            DialogStep();
        }
    });
}

// Plays one input and then schedules the next step, so the chain lives as long as the dialog
// shows. It ends by not scheduling again: when the dialog is gone, the program has ended or a
// check has failed.
void RandomPlayer::DialogStep() {
    if (!game_->DialogShowing() || game_->app().Terminated()) {
        // Drops what is left of an answer, or its clicks would be played into the next round's
        // dialog.
        dialog_queue_.clear();
        return;
    }
    // The first check follows the release that ended the round; after that
    // nothing this loop hands the main window may move a bug.
    const bool round_just_ended = !dialog_seen_;
    if (round_just_ended) {
        dialog_seen_ = true;
        dialog_steps_ = 0;
        ++counts.rounds;
    }
    // Checking here also shows the checker that the dialog is open. It needs that to recognise a
    // new round later, when Do checks again with the dialog gone and the bugs back home.
    if (const std::string broken = invariants_->Check(round_just_ended); !broken.empty()) {
        Fail(broken + " (while the dialog shows)");
    }
    if (!failure.empty()) {
        game_->app().Terminate();  // leaves the dialog's loop so the test can report
        return;
    }
    // Steps are counted only while no answer is waiting. After 60 of them every such step queues
    // an answer, so the dialog cannot stay open on chance alone; an answer that closes nothing is
    // followed by another.
    if (dialog_queue_.empty() && (++dialog_steps_ > 60 || dice_.Chance(15))) {
        QueueDialogAnswer();
    }
    ++counts.events;
    platform::HeadlessPlatform& system = game_->system;
    // Read anew at each step, since a resize may have moved the dialog.
    const auto& form = game_->dialog();
    const Rect dialog{form.Left(), form.Top(), form.Width(), form.Height()};
    std::string what;
    if (!dialog_queue_.empty()) {
        // The queued function does its input and returns the text for the note. It is removed only
        // afterwards, as it must not be destroyed while it runs.
        what = dialog_queue_.front()();
        dialog_queue_.pop_front();
    } else {
        switch (dice_.Between(1, 12)) {
        case 1:
        case 2:
        case 3:
        case 4: {
            const Point p = RandomPointIn(dialog);
            system.move_to(p);
            what = "move to " + Show(p) + " on the dialog";
            break;
        }
        case 5: {
            const Point p = RandomPointOnScreen();
            system.move_to(p);
            what = "move to " + Show(p);
            break;
        }
        case 6:
        case 7: {
            const MouseButton button = RandomButton();
            system.press(button, dice_.Chance(20) ? 2 : 1);
            what = std::string("press ") + NameOf(button);
            break;
        }
        case 8:
        case 9: {
            const MouseButton button = RandomButton();
            system.release(button);
            what = std::string("release ") + NameOf(button);
            break;
        }
        case 10: {
            const bool back = dice_.Chance(50);
            system.key(Key::Tab, back);
            what = back ? "Shift+Tab" : "Tab";
            break;
        }
        case 11:
            system.key(dice_.Chance(50) ? Key::Escape : Key::Other);
            what = "Escape or another key";
            break;
        default: {
            const Size screen = RandomScreen();
            ++counts.resizes;
            system.resize_screen(screen);
            what = "the screen becomes " + std::to_string(screen.w) + " x " + std::to_string(screen.h);
            break;
        }
        }
    }
    Note(what + " (dialog)");
    ScheduleDialogStep(static_cast<uint64_t>(dice_.Between(1, 60)));
}

// Fills the empty queue with the inputs of one answer, which DialogStep then plays one per step.
// Of 100 answers 60 click the first button, 15 use a key, 10 press the first button but let go
// elsewhere, 6 click the second and 9 close a window.
void RandomPlayer::QueueDialogAnswer() {
    platform::HeadlessPlatform& system = game_->system;
    auto& dialog = game_->dialog();
    const int roll = dice_.Between(1, 100);
    if (roll <= 60) {
        QueueClickOn(dialog.Button1, false);
    } else if (roll <= 75) {
        // The focused button answers; Tab may have moved the focus to "Закончить".
        const Key key = dice_.Chance(50) ? Key::Enter : Key::Space;
        dialog_queue_.push_back([&system, key] {
            system.key(key);
            return std::string(key == Key::Enter ? "Enter" : "Space");
        });
    } else if (roll <= 85) {
        QueueClickOn(dialog.Button1, true);
    } else if (roll <= 91) {
        QueueClickOn(dialog.Button2, false);
    } else {
        const bool main = dice_.Chance(30);
        const platform::WindowId window = main ? game_->form().WindowId() : dialog.WindowId();
        dialog_queue_.push_back([&system, window, main] {
            system.close_request(window);
            return std::string(main ? "close the main window" : "close the dialog");
        });
    }
}

// Both points are fixed when the click is queued. That holds because queued inputs go before
// random ones, so no resize from DialogStep comes between them. Button places are relative to the
// dialog, so both offsets are added; a button 75 wide is hit at offsets 1 to 73, inside its outer
// pixels.
void RandomPlayer::QueueClickOn(widgets::TButton* button, bool release_elsewhere) {
    platform::HeadlessPlatform& system = game_->system;
    auto& dialog = game_->dialog();
    const Point on{dialog.Left() + button->Left() + dice_.Between(1, button->Width() - 2),
                   dialog.Top() + button->Top() + dice_.Between(1, button->Height() - 2)};
    dialog_queue_.push_back([&system, on] {
        system.move_to(on);
        return "move to " + Show(on) + " on a button";
    });
    dialog_queue_.push_back([&system] {
        system.press();
        return std::string("press left on the button");
    });
    if (release_elsewhere) {
        // Let go off the button: that answers nothing.
        const Point off{dialog.Left() + dice_.Between(0, dialog.Width() - 1), dialog.Top() + 5};
        dialog_queue_.push_back([&system, off] {
            system.move_to(off);
            return "move off the button to " + Show(off);
        });
    }
    dialog_queue_.push_back([&system] {
        system.release();
        return std::string("release left");
    });
}

}  // namespace robustness
