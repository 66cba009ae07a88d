// What a contract case reports to whichever runner runs it: one row per
// promise, what came out beside what must, both as text so that a row that
// differs says everything in one line. GoogleTest takes the rows on Linux,
// the Windows checks' table runner under Wine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform::contract {

class Checks {
public:
    virtual ~Checks() = default;
    // `got` must equal `wanted`; `what` names the promise.
    virtual void row(const std::string& what, const std::string& got, const std::string& wanted) = 0;
};

inline std::string describe(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

inline std::string describe(Rect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + describe(Size{r.w, r.h});
}

inline std::string yes_no(bool b) { return b ? "yes" : "no"; }

inline std::string hex(uint32_t v) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
    return text;
}

}  // namespace platform::contract
