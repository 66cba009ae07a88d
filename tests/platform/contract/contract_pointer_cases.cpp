// The pointer: its moves reach the window under it in that window's own
// coordinates, as the mouse's, stamped with their time on the program's
// clock; a window it leaves is told, and the back-end knows where it is; the
// system's double-click limits are a person's.
#include <map>
#include <optional>
#include <string>

#include "tests/platform/contract/contract_cases.h"
#include "tests/support/event_description.h"

namespace platform::contract {

namespace {

// What each window was told last, as the program's event loop would have
// it: a window the pointer left must know it left.
class LastTold {
public:
    void take(const Event& e) { last_[e.window] = Describe(e); }
    std::string operator[](WindowId id) const {
        const auto it = last_.find(id);
        return it == last_.end() ? "nothing" : it->second;
    }

private:
    std::map<WindowId, std::string> last_;
};

std::string moved(WindowId id, Point at) {
    return "MouseMove window " + std::to_string(id) + " at " + std::to_string(at.x) + "," + std::to_string(at.y);
}

std::string left(WindowId id) { return "MouseLeftWindow window " + std::to_string(id); }

void APointerMoveArrivesInTheWindowsOwnCoordinates(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const WindowId owner = system.create_window({"Владелец", {320, 200}, true, true});
    system.show_fullscreen(owner);
    const WindowId above = system.create_window({"Сверху", {100, 60}, true, false});
    system.show_above(above, owner, {100, 80, 200, 120});
    drain_events(system);
    const struct {
        const char* where;
        Point screen;
        // What each window is told last once the pointer is there; nullopt
        // where that depends on where the pointer was before the case.
        std::optional<std::string> owner, above;
    } steps[] = {
        {"on the full-screen window", {20, 30}, moved(owner, {20, 30}), std::nullopt},
        {"onto the window above it", {150, 130}, left(owner), moved(above, {50, 50})},
        {"within the window above it", {299, 199}, left(owner), moved(above, {199, 119})},
        {"back onto the full-screen window", {40, 50}, moved(owner, {40, 50}), left(above)},
    };
    LastTold told;
    // A stamp may lag the clock a tick behind (Windows counts both in ticks of 15.6 ms).
    constexpr uint64_t kTick = 16;
    std::string stamps = "all between the move and their arrival";
    for (const auto& step : steps) {
        const uint64_t moved_at = system.now_ms();
        rig.move_pointer(step.screen);
        // The system's news may take a moment; it has come once each window
        // was told what it must be.
        const uint64_t give_up = system.now_ms() + 3000;
        const auto as_told = [&](WindowId id, const std::optional<std::string>& wanted) {
            return !wanted || told[id] == *wanted;
        };
        while (!(as_told(owner, step.owner) && as_told(above, step.above)) && system.now_ms() < give_up) {
            system.wait_event(give_up);
            for (Event e; system.poll_event(e);) {
                told.take(e);
                const uint64_t now = system.now_ms();
                if (e.type == Event::Type::MouseMove && (e.time_ms + kTick < moved_at || e.time_ms > now)) {
                    stamps = std::string(step.where) + ": a move stamped " + std::to_string(e.time_ms) +
                             " ms, moved at " + std::to_string(moved_at) + ", taken at " + std::to_string(now);
                }
            }
        }
        const auto told_last = [&](const char* name, WindowId id, const std::optional<std::string>& wanted) {
            if (wanted) {
                checks.row(std::string(step.where) + ": " + name + " told last", told[id], *wanted);
            }
        };
        told_last("the full-screen window", owner, step.owner);
        told_last("the window above", above, step.above);
        const Point pointer = system.pointer_on_screen();
        checks.row(std::string(step.where) + ": the pointer on the screen",
                   std::to_string(pointer.x) + "," + std::to_string(pointer.y),
                   std::to_string(step.screen.x) + "," + std::to_string(step.screen.y));
    }
    checks.row("the moves' times", stamps, "all between the move and their arrival");
    system.destroy_window(above);
    system.destroy_window(owner);
}

void TheDoubleClickLimitsAreAPersons(Rig& rig, Checks& checks) {
    const DoubleClickLimits limits = rig.system().double_click_limits();
    // Windows lets the time be set from 200 to 900 ms in its panel and up to 5 s by hand.
    checks.row("the double-click time",
               limits.time_ms >= 100 && limits.time_ms <= 5000 ? "a person's" : std::to_string(limits.time_ms) + " ms",
               "a person's");
    checks.row(
        "the double-click distance",
        limits.distance >= 1 && limits.distance <= 64 ? "a person's" : std::to_string(limits.distance) + " pixels",
        "a person's");
}

const ContractCase cases[] = {
    {"APointerMoveArrivesInTheWindowsOwnCoordinates", APointerMoveArrivesInTheWindowsOwnCoordinates},
    {"TheDoubleClickLimitsAreAPersons", TheDoubleClickLimitsAreAPersons},
};

}  // namespace

std::span<const ContractCase> pointer_cases() { return cases; }

}  // namespace platform::contract
