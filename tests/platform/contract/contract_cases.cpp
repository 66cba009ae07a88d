/*
 * Joins the case lists of the seven concerns into one and runs single cases so that whatever they
 * throw ends up as a failed row. run_case does not ask whether a case suits the back-end; its
 * caller has to ask applies_to first.
 */
#include "tests/platform/contract/contract_cases.h"

#include <exception>
#include <vector>

namespace platform::contract {

std::span<const ContractCase> contract_cases() {
    // Built on the first call and unchanged afterwards, so the spans handed out stay valid.
    static const std::vector<ContractCase> all = [] {
        std::vector<ContractCase> cases;
        for (const auto concern :
             {waiting_cases, window_cases, pointer_cases, picture_cases, job_cases, environment_cases, file_cases}) {
            const std::span<const ContractCase> some = concern();
            cases.insert(cases.end(), some.begin(), some.end());
        }
        return cases;
    }();
    return all;
}

void drain_events(Platform& system) {
    for (Event e; system.poll_event(e);) {
    }
}

bool applies_to(const ContractCase& contract_case, const Differences& differences) {
    return !contract_case.applies || contract_case.applies(differences);
}

void run_case(const ContractCase& contract_case, Rig& rig, Checks& checks) {
    try {
        contract_case.run(rig, checks);
    } catch (const std::exception& e) {
        checks.row("the case runs to its end", e.what(), "no exception");
    } catch (...) {
        checks.row("the case runs to its end", "an exception of another kind", "no exception");
    }
}

}  // namespace platform::contract
