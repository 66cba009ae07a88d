/*
 * Runs the whole game on a headless platform with a virtual clock and gives tests simple actions
 * on it. Mouse actions queue events on the platform, then RunFor moves the clock from deadline to
 * deadline and pumps the application. The dialog blocks inside that pump, so its answer has to be
 * scheduled before the event that opens it. Each session owns a scratch folder and resets the
 * game's global state.
 */
#include "tests/support/game_session.h"

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/game_setup.h"

namespace test_support {

// Sorts a pixel by its hue angle, ignoring alpha. For (255, 140, 0) red is highest, so the hue is
// 60 * 140 / 255 = 32, which is Orange.
Hue HueOf(uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF;
    const int g = (pixel >> 8) & 0xFF;
    const int b = pixel & 0xFF;
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    if (lo > 235) {
        return Hue::White;
    }
    // Greys have no clear hue. This also keeps the divisor below at 40 or more.
    if (hi - lo < 40) {
        return Hue::Other;
    }
    int hue = 0;  // degrees
    if (hi == r) {
        // A red with more blue than green comes out negative: (200, 40, 80) gives -15, and adding
        // 360 turns it into 345, still Red.
        hue = (60 * (g - b) / (hi - lo) + 360) % 360;
    } else if (hi == g) {
        hue = 120 + 60 * (b - r) / (hi - lo);
    } else {
        hue = 240 + 60 * (r - g) / (hi - lo);
    }
    if (hue < 15 || hue >= 340) {
        return Hue::Red;
    }
    if (hue < 40) {
        return Hue::Orange;
    }
    if (hue < 62) {
        return Hue::Yellow;
    }
    if (hue < 160) {
        return Hue::Green;
    }
    if (hue < 250) {
        return Hue::Blue;
    }
    return Hue::Purple;
}

GameSession::GameSession(Size screen, int dpi) : system(screen, dpi) {
    std::string pattern = (std::filesystem::temp_directory_path() / "krampliki-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own buffer; afterwards pattern
    // holds the real path.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a scratch folder from " + pattern + ": " + std::strerror(errno));
    }
    scratch_ = pattern;
    system.environment["TEMP"] = scratch_.string();
    application_ = std::make_unique<widgets::TApplication>(system);
    Unit1::InitializeGameState();
}

GameSession::~GameSession() {
    // The application goes before its folder and before the platform it runs on.
    application_.reset();
    std::error_code ignored;
    // Gives the owner full rights back in case a test took them away, as the folder could not be
    // emptied otherwise. Errors are ignored so that the destructor does not throw.
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch_, ignored);
}

void GameSession::Start() {
    app::SetUpGame();
    application_->ShowMainForm();
    Pump();
}

void GameSession::StartAndSettle() {
    Start();
    RunFor(1100);
}

void GameSession::RunFor(uint64_t ms) {
    const uint64_t until = system.now_ms() + ms;
    // Handles what is already queued, even when ms is 0.
    Pump();
    while (system.now_ms() < until && !application_->Terminated()) {
        const auto deadline = application_->NextDeadline();
        // Jumps to the next deadline, but by at least 1 ms and not past the end. At 100 with the
        // end at 150, a deadline of 116 advances 16 ms, an overdue one 1 ms, and none the full 50.
        const uint64_t next = deadline ? std::min(std::max(*deadline, system.now_ms() + 1), until) : until;
        system.advance(next - system.now_ms());
        Pump();
    }
}

widgets::TImage& GameSession::bug(int i) {
    // i counts from 1, and the component must exist: neither the lookup nor the cast is checked.
    return *static_cast<widgets::TImage*>(form().FindComponent("ImageBug" + std::to_string(i)));
}

widgets::TImage& GameSession::marker(int i) {
    return *static_cast<widgets::TImage*>(form().FindComponent("ImageSvet" + std::to_string(i)));
}

Point GameSession::BugCentre(int i) { return {bug(i).Left() + 75, bug(i).Top() + 76}; }

Point GameSession::GrabPoint(int i) {
    // The middle of the rows down the bug's middle that a press would reach.
    const int x = bug(i).Left() + 75;
    int first = -1;
    int last = -1;
    for (int y = bug(i).Top(); y < bug(i).Top() + bug(i).Height(); ++y) {
        // Asks the form which control is on top, so rows covered by another control do not count.
        // Reachable rows 120 to 180 give y = 150.
        if (form().ControlAtPos({x, y}) == &bug(i)) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    if (first < 0) {
        throw std::logic_error("bug " + std::to_string(i) + " is wholly covered");
    }
    return {x, (first + last) / 2};
}

Point GameSession::SlotCentre(int i) {
    // The bug is a row taller than the slot's design size: centred on the
    // pointer, its middle lies a row below its top's share of the slot.
    const Point middle = CentreOf(marker(i));
    return {middle.x, middle.y + 1};
}

void GameSession::MoveTo(Point p) {
    system.move_to(p);
    RunFor(20);
}

void GameSession::Press(Point p, platform::MouseButton button) {
    // The move is queued first, so the press happens at p.
    system.move_to(p);
    system.press(button);
    RunFor(20);
}

void GameSession::Release(Point p, platform::MouseButton button) {
    system.move_to(p);
    system.release(button);
    RunFor(20);
}

void GameSession::Drag(Point from, Point to, platform::MouseButton button) {
    Press(from, button);
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        // The sixth step lands exactly on the target; from 100 to 400 the stops are 150, 200 and
        // so on.
        MoveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
    }
    Release(to, button);
}

void GameSession::WhenDialogShown(std::function<void()> act) {
    // Looks again every 10 ms of virtual time until the dialog is up, handing the action on each
    // time. The lambda is mutable because it moves the action out of its own capture.
    system.at(system.now_ms() + 10, [this, act = std::move(act)]() mutable {
        if (DialogShowing()) {
            act();
        } else {
            WhenDialogShown(std::move(act));
        }
    });
}

platform::Rect GameSession::DialogOnScreen() {
    const auto& d = dialog();
    // A hosted dialog's position is relative to its host, so the two are added: host (100, 50) and
    // dialog (200, 150) give (300, 200).
    if (const widgets::TForm* host = d.Host()) {
        return {host->Left() + d.Left(), host->Top() + d.Top(), d.Width(), d.Height()};
    }
    return system.window(d.WindowId()).bounds;
}

void GameSession::ClickDialogButton(int modal_result) {
    // Any value other than 1 means Button2. The click is only queued; the dialog's own loop
    // handles it.
    widgets::TButton* button = modal_result == 1 ? dialog().Button1 : dialog().Button2;
    const platform::Rect place = DialogOnScreen();
    system.move_to({place.x + button->Left() + button->Width() / 2, place.y + button->Top() + button->Height() / 2});
    system.press();
    system.release();
}

void GameSession::AnswerDialogWhenShown(int modal_result, uint64_t delay_ms) {
    WhenDialogShown([this, modal_result, delay_ms] {
        system.at(system.now_ms() + delay_ms, [this, modal_result] {
            // Checked again because the dialog may have closed during the delay.
            if (DialogShowing()) {
                ClickDialogButton(modal_result);
            }
        });
    });
}

void GameSession::PlaceAllBugs() {
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        // The grab point is found just before each drag, since bugs placed earlier may cover part
        // of the next one. If the last drop opens the dialog, this call returns only once it is
        // answered.
        Drag(GrabPoint(i), SlotCentre(i));
    }
}

bool GameSession::MarkersVisible() {
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        if (!marker(i).Visible()) {
            return false;
        }
    }
    return true;
}

}  // namespace test_support
