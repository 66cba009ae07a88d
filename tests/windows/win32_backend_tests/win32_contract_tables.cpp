// The contract suite (tests/platform/contract) against the Win32 back-end:
// each case that holds for it a table of this program, its rows the case's.
#include <string>

#include "tests/platform/contract/backend_under_test.h"
#include "tests/platform/contract/contract_cases.h"
#include "tests/windows/win32_backend_tests/table_check.h"

namespace {

using namespace platform::contract;

class TableChecks final : public Checks {
public:
    explicit TableChecks(table_check::Table& table) : table_(table) {}
    void row(const std::string& what, const std::string& got, const std::string& wanted) override {
        table_.row(what.c_str(), got, wanted);
    }

private:
    table_check::Table& table_;
};

[[maybe_unused]] const bool registered = [] {
    for (const ContractCase& contract_case : contract_cases()) {
        if (!applies_to(contract_case, differences_of(backend_under_test.name))) {
            continue;  // the table of differences says why
        }
        table_check::add_table(std::string("Contract.") + contract_case.name + " (" + backend_under_test.name + ")",
                               [&contract_case](table_check::Table& table) {
                                   const std::unique_ptr<Rig> rig = backend_under_test.make();
                                   TableChecks checks(table);
                                   run_case(contract_case, *rig, checks);
                               });
    }
    return true;
}();

}  // namespace
