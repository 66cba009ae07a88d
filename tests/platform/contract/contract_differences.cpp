// Every difference between the back-ends that the contract suite allows,
// and why each is meant. Anything not stated here is the same everywhere.
#include "tests/platform/contract/contract_differences.h"

#include <stdexcept>
#include <string>

namespace platform::contract {

namespace {

const Differences table[] = {
    // The headless back-end serves its files, pictures and jobs with the
    // SDL back-end's own code (PosixServices). Its clock is the test's: a
    // wait moves it on to the deadline at once. Its environment is the
    // test's script, not the process's. Modal windows go into windows of
    // their own unless a test asks otherwise, as on Windows.
    {.backend = "headless",
     .sleeps_without_a_window = true,
     .modal_windows_inside_owner = false,
     .temp_folder_rule = TempFolderRule::Posix,
     .refuses_planted_names = true,
     .reduces_jpegs = true},
    // SDL's own wait wakes through a window: before there is one, it looks
    // for events every millisecond instead (the program makes its windows
    // before it first waits). One top-level window whatever the window
    // manager: a modal window is drawn inside its owner. The temporary
    // folder is shared by every user of the machine (/tmp), so a link or
    // FIFO planted in it is refused.
    {.backend = "sdl",
     .sleeps_without_a_window = false,
     .modal_windows_inside_owner = true,
     .temp_folder_rule = TempFolderRule::Posix,
     .refuses_planted_names = true,
     .reduces_jpegs = true},
    // A modal window is an owned window of its own, as every Windows
    // dialog. TEMP is the user's own folder, which other users cannot
    // write into, so nobody else can plant anything there: files are
    // opened as Windows opens them. WIC decodes whole pictures only.
    {.backend = "win32",
     .sleeps_without_a_window = true,
     .modal_windows_inside_owner = false,
     .temp_folder_rule = TempFolderRule::Windows,
     .refuses_planted_names = false,
     .reduces_jpegs = false},
};

}  // namespace

const Differences& differences_of(std::string_view backend) {
    for (const Differences& row : table) {
        if (backend == row.backend) {
            return row;
        }
    }
    throw std::invalid_argument("no back-end called " + std::string(backend));
}

}  // namespace platform::contract
