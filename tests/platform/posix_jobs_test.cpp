// Jobs on the processor's cores: each runs once, the caller waits for all,
// and a failure reaches the caller.
#include "platform/posix/posix_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(RunJobsOnCores, RunsEveryJobOnceAndReturnsWhenAllHaveEnded) {
    for (const size_t count : {0u, 1u, 2u, 7u}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> ended{0};
        std::vector<std::function<void()>> jobs;
        for (size_t i = 0; i < count; ++i) {
            jobs.push_back([&, i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
                ++runs[i];
                ++ended;
            });
        }
        run_jobs_on_cores(jobs);
        EXPECT_EQ(ended.load(), static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
        }
    }
}

TEST(RunJobsOnCores, AFailingJobsExceptionReachesTheCallerAfterTheRunningOnesEnded) {
    std::atomic<bool> slow_job_ended{false};
    const std::vector<std::function<void()>> jobs = {
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            slow_job_ended = true;
        },
        [] { throw std::runtime_error("picture broken"); },
    };
    try {
        run_jobs_on_cores(jobs);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "picture broken");
    }
    EXPECT_TRUE(slow_job_ended) << "returned while a job was still running";
}

}  // namespace
}  // namespace platform
