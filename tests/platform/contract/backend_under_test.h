// The back-end a program of the contract suite runs it against. Each rig's
// file (headless_rig.cpp, sdl_rig.cpp, win32_rig.cpp) defines it, and a
// program links one of them.
#pragma once

#include <memory>

#include "tests/platform/contract/contract_rig.h"

namespace platform::contract {

struct BackendUnderTest {
    const char* name;  // as in the table of differences
    // A fresh back-end for each case.
    std::unique_ptr<Rig> (*make)();
};

extern const BackendUnderTest backend_under_test;

}  // namespace platform::contract
