// The environment: variables read as UTF-8, and the temporary folder found
// by the rule every back-end shares, with each system's last resort.
#include <optional>
#include <string>

#include "tests/platform/contract/contract_cases.h"
#include "tests/platform/contract/contract_os.h"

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
    // A private folder of the user's, as a desktop session's runtime folder.
    const ScratchFolder runtime_folder;
    const std::string runtime = runtime_folder.path("");
    const struct {
        Variable temp, tmp, tmpdir;
        std::string posix;
        const char* windows;
    } cases[] = {
        {"/home/аня/tmp", "/var/tmp", "/scratch", "/home/аня/tmp/", "/home/аня/tmp\\"},
        {"", "C:\\Users\\Аня\\Temp", "/scratch", "C:\\Users\\Аня\\Temp/", "C:\\Users\\Аня\\Temp\\"},
        // A folder that ends in a separator of either system keeps it alone.
        {std::nullopt, "C:\\Temp\\", std::nullopt, "C:\\Temp\\", "C:\\Temp\\"},
        {"/tmp/", std::nullopt, std::nullopt, "/tmp/", "/tmp/"},
        // Neither TEMP nor TMP: a POSIX system's own variable when it is
        // absolute, else the user's own runtime folder; nothing on Windows,
        // where a bare file name goes into the current folder.
        {std::nullopt, std::nullopt, "/scratch", "/scratch/", ""},
        {std::nullopt, std::nullopt, "scratch", runtime, ""},
        {"", "", "", runtime, ""},
        {std::nullopt, std::nullopt, std::nullopt, runtime, ""},
    };
    const bool posix = rig.differences().temp_folder_rule == TempFolderRule::Posix;
    rig.set_variable("XDG_RUNTIME_DIR", runtime.substr(0, runtime.size() - 1));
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
