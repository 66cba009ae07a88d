// The contract suite under GoogleTest: every case against the back-end
// this program links (backend_under_test.h), each case a test of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/platform/contract/backend_under_test.h"
#include "tests/platform/contract/contract_cases.h"

namespace platform::contract {

// Turns the list from contract_cases() into GoogleTest tests: each one makes a rig of its own,
// skips when the case does not apply to that back-end's differences, and otherwise runs the case,
// whose rows come back through Checks as expectations.
void PrintTo(const ContractCase& contract_case, std::ostream* out) { *out << contract_case.name; }

namespace {

class GoogleTestChecks final : public Checks {
public:
    void row(const std::string& what, const std::string& got, const std::string& wanted) override {
        // EXPECT and not ASSERT: a row that fails is recorded, and the case goes on to its later
        // rows and to destroying its windows.
        EXPECT_EQ(got, wanted) << what;
    }
};

class PlatformContract : public testing::TestWithParam<ContractCase> {};

TEST_P(PlatformContract, Holds) {
    const std::unique_ptr<Rig> rig = backend_under_test.make();
    if (!applies_to(GetParam(), rig->differences())) {
        GTEST_SKIP() << backend_under_test.name << " differs here on purpose (contract_differences.cpp)";
    }
    GoogleTestChecks checks;
    run_case(GetParam(), *rig, checks);
}

INSTANTIATE_TEST_SUITE_P(Contract, PlatformContract, testing::ValuesIn(contract_cases()),
                         [](const testing::TestParamInfo<ContractCase>& info) {
                             return std::string(backend_under_test.name) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace platform::contract
