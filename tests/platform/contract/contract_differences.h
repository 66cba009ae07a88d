// Where the back-ends keep the contract differently on purpose: one row per
// back-end, all of them in contract_differences.cpp, so that every
// difference the suite allows is stated in one place.
#pragma once

#include <string_view>

namespace platform::contract {

// The temporary folder when neither TEMP nor TMP names one, and the
// separator that ends it (Platform::temp_folder).
enum class TempFolderRule { Posix, Windows };

struct Differences {
    const char* backend;
    // A wait before the back-end has any window sleeps as it does later.
    bool sleeps_without_a_window;
    // Platform::modal_windows_inside_owner.
    bool modal_windows_inside_owner;
    TempFolderRule temp_folder_rule;
    // A link or a FIFO that somebody planted at a new file's name is
    // refused by create_file rather than written through.
    bool refuses_planted_names;
    // A JPEG asked for smaller comes at the smallest of the decoder's
    // reductions (powers of two) that covers the size asked for; else whole.
    bool reduces_jpegs;
};

// The row of the back-end of that name ("headless", "sdl", "win32").
const Differences& differences_of(std::string_view backend);

}  // namespace platform::contract
