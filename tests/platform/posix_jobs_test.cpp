// Jobs on the processor's cores: each runs once, the caller waits for all,
// and a failure reaches the caller.
#include "platform/posix/posix_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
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

// Counts a latch down when the thread it belongs to ends: by then that
// thread's share of the runner has looked for a next job and is done.
struct CountDownAtThreadEnd {
    std::latch* latch = nullptr;
    ~CountDownAtThreadEnd() {
        if (latch)
            latch->count_down();
    }
};

TEST(RunJobsOnCores, AfterAJobHasThrownNoFurtherJobBegins) {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2) {
        GTEST_SKIP() << "one core: the jobs run one after another here, with no helper thread to hold";
    }
    // The first job to run on a helper thread throws. Every job that began
    // before it (this thread's among them) is held until that helper thread
    // has ended, so none can take a next job first. A job that begins on the
    // thrower's own thread, or after it ended, is one the runner let begin
    // after the failure.
    const std::thread::id caller = std::this_thread::get_id();
    std::latch thrower_ended(1);
    std::atomic<bool> thrown{false};
    std::atomic<std::thread::id> thrower;
    std::atomic<int> began_on_thrower{0};
    std::atomic<int> began_after_thrower_ended{0};
    const std::function<void()> job = [&] {
        if (thrown) {
            if (std::this_thread::get_id() == thrower.load())
                ++began_on_thrower;
            if (thrower_ended.try_wait())
                ++began_after_thrower_ended;
            return;
        }
        if (std::this_thread::get_id() != caller && !thrown.exchange(true)) {
            thrower = std::this_thread::get_id();
            thread_local CountDownAtThreadEnd at_end;
            at_end.latch = &thrower_ended;
            throw std::runtime_error("picture broken");
        }
        thrower_ended.wait();
    };
    const std::vector<std::function<void()>> jobs(cores + 4, job);

    EXPECT_THROW(run_jobs_on_cores(jobs), std::runtime_error);
    EXPECT_EQ(began_on_thrower.load(), 0) << "the thread whose job threw went on to the next job";
    EXPECT_EQ(began_after_thrower_ended.load(), 0) << "a held thread went on to the next job";
}

}  // namespace
}  // namespace platform
