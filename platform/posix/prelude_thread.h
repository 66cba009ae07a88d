// The program's prelude (platform::program_prelude) on a thread of its own,
// begun before the back-end starts its display.
#pragma once

#include <thread>
#include <vector>

#include "platform/platform.h"

namespace platform {

class PreludeThread {
public:
    // Starts the prelude over `resources`; where no thread can be had, it
    // runs here.
    explicit PreludeThread(std::vector<NamedResource> resources);
    // The thread reads the list in place.
    PreludeThread(const PreludeThread&) = delete;
    PreludeThread& operator=(const PreludeThread&) = delete;
    // Returns once the prelude has ended; the destructor waits as well.
    void join();

private:
    std::vector<NamedResource> resources_;
    std::jthread thread_;
};

}  // namespace platform
