// Jobs on the processor's other cores: each runs once, and a job that
// throws is reported once every job that began has ended.
#include <array>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/contract/contract_cases.h"
#include "tests/platform/contract/contract_os.h"

namespace platform::contract {

namespace {

// Two cases hand a batch of jobs to run_jobs and judge it by atomic counters that the jobs
// themselves raise, since they may run on several threads at once. The first case compares a run
// count for each job. The second makes one job throw and compares the message, the number still
// running at that moment and the run counts. job_cases hands the table of both cases to the
// caller.
constexpr size_t job_count = 24;

// One digit per job in job order while counts stay below ten, so a skipped job shows as a 0 at its
// own position.
std::string runs_per_job(const std::array<std::atomic<int>, job_count>& runs) {
    std::string text;
    for (const std::atomic<int>& r : runs) {
        text += std::to_string(r.load());
    }
    return text;
}

void EveryJobRunsOnce(Rig& rig, Checks& checks) {
    std::array<std::atomic<int>, job_count> runs{};
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < job_count; ++i) {
        jobs.emplace_back([&runs, i] { ++runs[i]; });
    }
    rig.system().run_jobs(jobs);
    checks.row("runs of each job", runs_per_job(runs), std::string(job_count, '1'));
}

void AThrowingJobIsReportedAfterEveryJobHasEnded(Rig& rig, Checks& checks) {
    std::array<std::atomic<int>, job_count> runs{};
    std::atomic<int> running{0};
    // Stays -1 if run_jobs throws nothing, so the row that wants 0 cannot pass by default.
    int still_running_at_the_throw = -1;
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < job_count; ++i) {
        jobs.emplace_back([&, i] {
            ++running;
            ++runs[i];
            // Long enough that the jobs of other threads are under way
            // when one of them throws.
            pause_ms(5);
            // Counted down before the throw; otherwise job 3 would leave the count at 1 even after
            // it had ended.
            --running;
            if (i == 3) {
                throw std::runtime_error("job 3 failed");
            }
        });
    }
    std::string thrown = "nothing";
    try {
        rig.system().run_jobs(jobs);
    } catch (const std::runtime_error& e) {
        thrown = e.what();
        still_running_at_the_throw = running.load();
    }
    checks.row("what run_jobs throws", thrown, "job 3 failed");
    checks.row("jobs still running when it throws", std::to_string(still_running_at_the_throw), "0");
    // A count of 0 passes here: jobs not yet begun when job 3 throws need not run.
    std::string more_than_once;
    for (size_t i = 0; i < job_count; ++i) {
        if (runs[i] > 1) {
            more_than_once += std::to_string(i) + " ";
        }
    }
    checks.row("jobs run more than once", more_than_once, "");
    checks.row("the job that threw ran", std::to_string(runs[3].load()), "1");
}

const ContractCase cases[] = {
    {"EveryJobRunsOnce", EveryJobRunsOnce},
    {"AThrowingJobIsReportedAfterEveryJobHasEnded", AThrowingJobIsReportedAfterEveryJobHasEnded},
};

}  // namespace

std::span<const ContractCase> job_cases() { return cases; }

}  // namespace platform::contract
