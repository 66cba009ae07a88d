/*
 * Shares a list of jobs among threads through one atomic index, with the calling thread working
 * alongside the helpers.
 */
#include "platform/posix/posix_jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void run_jobs_on_cores(std::span<const std::function<void()>> jobs) {
    std::atomic<size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto work = [&] {
        // Each increment hands an index to one thread only, so no job runs twice.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                const std::lock_guard lock(failure_lock);
                if (!failure) {
                    failure = std::current_exception();
                }
                next = jobs.size();  // nothing more begins
            }
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The caller counts as one worker: 8 cores and 3 jobs give 2 helpers. With no jobs it is 0 -
    // 0, which keeps the unsigned result from wrapping.
    const size_t helpers = std::min(cores, jobs.size()) - std::min<size_t>(1, jobs.size());
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the jobs left run here
        }
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Needs no lock, as every helper has been joined.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace platform
