// Jobs spread over the processor's cores with standard threads, for the
// POSIX back-ends (SDL and headless).
#pragma once

#include <functional>
#include <span>

namespace platform {

// Runs the jobs on this thread and on up to one more thread per further
// core, each taking the next job not yet taken, and returns when all have
// ended. After a job has thrown, no further job begins, and the first
// exception is rethrown here. One job, or a single core, starts no thread.
void run_jobs_on_cores(std::span<const std::function<void()>> jobs);

}  // namespace platform
