/*
 * Runs the prelude once over the list it owns; if the thread cannot start, the constructor runs it
 * and join() has nothing to wait for.
 */
#include "platform/posix/prelude_thread.h"

#include <system_error>

namespace platform {

PreludeThread::PreludeThread(std::vector<NamedResource> resources) : resources_(std::move(resources)) {
    try {
        thread_ = std::jthread([this] { program_prelude(resources_); });
    } catch (const std::system_error&) {
        program_prelude(resources_);
    }
}

void PreludeThread::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace platform
