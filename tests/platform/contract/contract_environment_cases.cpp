// The environment: variables read as UTF-8, and the temporary folder found
// by the rule every back-end shares, with each system's last resort.
#include <optional>
#include <string>

#include "tests/platform/contract/contract_cases.h"

namespace platform::contract {

namespace {

std::string shown(const std::optional<std::string>& value) { return value ? '"' + *value + '"' : "not set"; }

void VariablesAreReadAsTheyAreSet(Rig& rig, Checks& checks) {
    const char* const name = "KRAMPLIKI_CONTRACT_VARIABLE";
    const std::optional<std::string> values[] = {
        "Крамплики и жуки",
        // Longer than a path, past the first buffer a back-end may try.
        std::string(5000, 'w') + "ж",
        "",
        std::nullopt,
    };
    for (const std::optional<std::string>& value : values) {
        rig.set_variable(name, value);
        checks.row("the variable set to " + shown(value).substr(0, 40), shown(rig.system().env(name)), shown(value));
    }
}

void TheTemporaryFolderFollowsItsRule(Rig& rig, Checks& checks) {
    using Variable = std::optional<std::string>;
    const struct {
        Variable temp, tmp, tmpdir;
        const char* posix;
        const char* windows;
    } cases[] = {
        {"/home/аня/tmp", "/var/tmp", "/scratch", "/home/аня/tmp/", "/home/аня/tmp\\"},
        {"", "C:\\Users\\Аня\\Temp", "/scratch", "C:\\Users\\Аня\\Temp/", "C:\\Users\\Аня\\Temp\\"},
        // A folder that ends in a separator of either system keeps it alone.
        {std::nullopt, "C:\\Temp\\", std::nullopt, "C:\\Temp\\", "C:\\Temp\\"},
        {"/tmp/", std::nullopt, std::nullopt, "/tmp/", "/tmp/"},
        // Neither TEMP nor TMP: a POSIX system's own variable, else /tmp;
        // nothing on Windows, where a bare file name goes into the
        // current folder.
        {std::nullopt, std::nullopt, "/scratch", "/scratch/", ""},
        {"", "", "", "/tmp/", ""},
        {std::nullopt, std::nullopt, std::nullopt, "/tmp/", ""},
    };
    const bool posix = rig.differences().temp_folder_rule == TempFolderRule::Posix;
    for (const auto& c : cases) {
        rig.set_variable("TEMP", c.temp);
        rig.set_variable("TMP", c.tmp);
        rig.set_variable("TMPDIR", c.tmpdir);
        checks.row("TEMP " + shown(c.temp) + ", TMP " + shown(c.tmp) + ", TMPDIR " + shown(c.tmpdir),
                   rig.system().temp_folder(), posix ? c.posix : c.windows);
    }
}

const ContractCase cases[] = {
    {"VariablesAreReadAsTheyAreSet", VariablesAreReadAsTheyAreSet},
    {"TheTemporaryFolderFollowsItsRule", TheTemporaryFolderFollowsItsRule},
};

}  // namespace

std::span<const ContractCase> environment_cases() { return cases; }

}  // namespace platform::contract
