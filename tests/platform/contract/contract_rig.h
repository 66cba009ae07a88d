// A back-end as the contract suite meets it: the back-end itself, and the
// few things a case needs done or seen from outside it, which each back-end
// reaches its own way (a scripted input, an X client, a window message).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/contract/contract_differences.h"

namespace platform::contract {

class Rig {
public:
    virtual ~Rig() = default;
    virtual Platform& system() = 0;
    // This back-end's row of the table of deliberate differences.
    virtual const Differences& differences() const = 0;
    // Sets the variable of the environment the back-end reads, or removes
    // it for nullopt, until the rig ends.
    virtual void set_variable(const char* name, const std::optional<std::string>& value) = 0;
    // The system's close command for the window, given `delay_ms` from now
    // by someone other than the program (a window manager, a task bar), so
    // that it arrives while the program waits.
    virtual void close_from_outside(WindowId id, uint32_t delay_ms) = 0;
    // Moves the pointer to that point of the screen, as the user's mouse does.
    virtual void move_pointer(Point screen) = 0;
    // The 24-bit colours (0xRRGGBB) the shown window has on the screen in
    // its top-left `size`, row after row.
    virtual std::vector<uint32_t> shown_colours(WindowId id, Size size) = 0;
};

}  // namespace platform::contract
