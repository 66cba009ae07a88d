// The contract suite: cases written once against `platform::Platform`,
// each run against every back-end through its Rig. A case checks promises
// of platform/platform.h that the program relies on; where a back-end keeps
// one differently on purpose, contract_differences.cpp says so and the case
// reads it from there.
#pragma once

#include <span>

#include "tests/platform/contract/contract_checks.h"
#include "tests/platform/contract/contract_rig.h"

namespace platform::contract {

struct ContractCase {
    const char* name;  // a test name: letters only
    void (*run)(Rig& rig, Checks& checks);
    // Null where the case holds for every back-end; else whether it holds
    // for this one (a difference of the table).
    bool (*applies)(const Differences& differences) = nullptr;
};

// Every case of the suite, by concern.
std::span<const ContractCase> contract_cases();

// The cases of each concern (contract_*_cases.cpp).
std::span<const ContractCase> waiting_cases();
std::span<const ContractCase> window_cases();
std::span<const ContractCase> pointer_cases();
std::span<const ContractCase> picture_cases();
std::span<const ContractCase> job_cases();
std::span<const ContractCase> environment_cases();
std::span<const ContractCase> file_cases();

// Takes every pending event, so that a case starts from a quiet queue.
void drain_events(Platform& system);

bool applies_to(const ContractCase& contract_case, const Differences& differences);

// Runs the case; an exception that escapes it is a failed row.
void run_case(const ContractCase& contract_case, Rig& rig, Checks& checks);

}  // namespace platform::contract
