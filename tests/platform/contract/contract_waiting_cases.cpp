// Time and waiting: a wait ends by its deadline without keeping the
// processor busy meanwhile, and a wait without one ends when an event comes.
#include <string>

#include "tests/platform/contract/contract_cases.h"
#include "tests/platform/contract/contract_os.h"

namespace platform::contract {

namespace {

// Long enough that a wait which spins, or wakes every few milliseconds to
// look, is told from one that sleeps.
constexpr uint64_t wait_ms = 300;
// What a wait may cost at most: a thread that spins gets far more even on
// a loaded machine; one that sleeps next to nothing.
constexpr uint64_t most_cpu_us = wait_ms * 1000 / 4;
// A wait that sleeps gives the processor up once, and a few more times
// where the back-end wakes for work of its own; one that polls, hundreds.
constexpr uint64_t most_waits = 10;

// One wait of `wait_ms`, in rows whose names begin with `situation`.
void check_one_wait(Platform& system, Checks& checks, const std::string& situation) {
    drain_events(system);
    const uint64_t deadline = system.now_ms() + wait_ms;
    const ThreadUse before = thread_use();
    system.wait_event(deadline);
    const ThreadUse after = thread_use();
    const uint64_t woke_at = system.now_ms();
    checks.row(situation + ": the clock has reached the deadline when the wait ends", yes_no(woke_at >= deadline),
               "yes");
    const uint64_t cpu_us = after.cpu_us - before.cpu_us;
    checks.row(situation + ": processor time of the waiting thread within a quarter of the wait (" +
                   std::to_string(cpu_us) + " us)",
               yes_no(cpu_us <= most_cpu_us), "yes");
    if (before.waits && after.waits) {
        const uint64_t waits = *after.waits - *before.waits;
        checks.row(situation + ": the waiting thread slept in a few goes (" + std::to_string(waits) + ")",
                   yes_no(waits <= most_waits), "yes");
    }
}

void AWaitWithADeadlineEndsByItWithoutSpinning(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    if (rig.differences().sleeps_without_a_window) {
        check_one_wait(system, checks, "no window yet");
    }
    // The program waits with its windows made, shown or not.
    const WindowId window = system.create_window({"Ждать", {160, 100}, true, false});
    check_one_wait(system, checks, "a hidden window");
    system.destroy_window(window);
}

void AWaitWithoutDeadlineEndsWithTheSystemsCloseCommand(Rig& rig, Checks& checks) {
    Platform& system = rig.system();
    const WindowId window = system.create_window({"Закрыть", {160, 100}, true, false});
    drain_events(system);
    rig.close_from_outside(window, 200);
    // A wait may also end for events of no interest; the close must come
    // among the first few.
    bool closed = false;
    for (int wakes = 0; !closed && wakes < 20; ++wakes) {
        system.wait_event(std::nullopt);
        for (Event e; system.poll_event(e);) {
            closed = closed || (e.type == Event::Type::CloseRequest && e.window == window);
        }
    }
    checks.row("a close request for the window ends the wait", yes_no(closed), "yes");
    system.destroy_window(window);
}

const ContractCase cases[] = {
    {"AWaitWithADeadlineEndsByItWithoutSpinning", AWaitWithADeadlineEndsByItWithoutSpinning},
    {"AWaitWithoutDeadlineEndsWithTheSystemsCloseCommand", AWaitWithoutDeadlineEndsWithTheSystemsCloseCommand},
};

}  // namespace

std::span<const ContractCase> waiting_cases() { return cases; }

}  // namespace platform::contract
