// SPDX-License-Identifier: MIT
// The ordered job pool: results in job order whatever order the workers finish in, a bounded
// number of results alive, cancel and a stopping consumer at an exact job, errors passed on.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "bankbuilder/ordered_jobs.h"

namespace {

// Counts the results alive, so that the test sees the pool's bound.
struct Tracked {
    static inline std::atomic<int> alive{0}, peak{0};
    int value;
    explicit Tracked(int v) : value(v) { note(); }
    Tracked(Tracked&& o) noexcept : value(o.value) { note(); }
    Tracked& operator=(Tracked&&) = default;
    ~Tracked() { --alive; }
    static void note() {
        int now = ++alive;
        int p = peak;
        while (now > p && !peak.compare_exchange_weak(p, now)) {
        }
    }
};

TEST(OrderedJobs, ResultsInOrderForEveryWorkerCountWithBoundedResults) {
    for (int workers : {1, 2, 4, 7}) {
        for (int count : {0, 1, 2, 5, 40}) {
            std::atomic<bool> cancel{false};
            Tracked::alive = 0;
            Tracked::peak = 0;
            std::vector<int> seen, waited;
            std::mt19937 rng(unsigned(workers * 100 + count));
            std::vector<int> delay(static_cast<size_t>(count));
            for (int& d : delay)
                d = int(rng() % 3);
            const int window = workers + 1;
            const int done = run_ordered<Tracked>(
                count, workers, window, cancel,
                [&](int i) {
                    EXPECT_EQ(int(waited.size()), i);
                    waited.push_back(i);
                },
                [&](int i) {
                    // Later jobs often finish first.
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay[size_t(i)]));
                    return Tracked(i * 3);
                },
                [&](int i, Tracked& r) {
                    EXPECT_EQ(r.value, i * 3);
                    EXPECT_EQ(waited.back(), i) << "waiting(i) comes before consume(i)";
                    seen.push_back(i);
                    return true;
                });
            EXPECT_EQ(done, count);
            std::vector<int> expected(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                expected[size_t(i)] = i;
            EXPECT_EQ(seen, expected) << workers << " workers, " << count << " jobs";
            // Each result is alive in its slot and once more while it moves out.
            EXPECT_LE(Tracked::peak, 2 * window + 1) << workers << " workers";
            EXPECT_EQ(Tracked::alive, 0);
        }
    }
}

TEST(OrderedJobs, CancelAndStopEndAtAnExactJob) {
    for (int workers : {1, 3}) {
        for (int stop_at : {0, 4, 9}) {
            for (bool by_cancel : {true, false}) {
                std::atomic<bool> cancel{false};
                std::vector<int> seen;
                std::atomic<int> made{0};
                const int done = run_ordered<int>(
                    50, workers, 4, cancel, [](int) {},
                    [&](int i) {
                        ++made;
                        return i;
                    },
                    [&](int i, int&) {
                        seen.push_back(i);
                        if (i < stop_at) return true;
                        if (by_cancel) {
                            cancel = true;
                            return true;
                        }
                        return false;
                    });
                // A cancel seen after consuming stop_at keeps it; a refusal does not count it.
                EXPECT_EQ(done, by_cancel ? stop_at + 1 : stop_at);
                EXPECT_EQ(int(seen.size()), stop_at + 1);
                EXPECT_EQ(seen.back(), stop_at);
                // Workers stop taking jobs: never more than the window beyond the last one.
                EXPECT_LE(made, stop_at + 1 + 4);
            }
        }
    }
    // A cancel before the start consumes nothing.
    std::atomic<bool> cancel{true};
    int consumed = 0;
    EXPECT_EQ(run_ordered<int>(
                  10, 2, 3, cancel, [](int) {}, [](int i) { return i; },
                  [&](int, int&) { return ++consumed > 0; }),
              0);
    EXPECT_EQ(consumed, 0);
}

TEST(OrderedJobs, AnErrorReachesTheCallerAtItsTurn) {
    for (int workers : {1, 3}) {
        std::atomic<bool> cancel{false};
        std::vector<int> seen;
        EXPECT_THROW(run_ordered<int>(
                         20, workers, 4, cancel, [](int) {},
                         [](int i) {
                             if (i == 6) throw std::runtime_error("job 6");
                             return i;
                         },
                         [&](int i, int&) {
                             seen.push_back(i);
                             return true;
                         }),
                     std::runtime_error);
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
}

// The default counts the cores the process may run on, not the machine's: bound to one core, one
// worker. A control group's quota grants its share rounded up to whole cores.
TEST(OrderedJobs, WorkerCountIsTheCoresTheProcessMayUse) {
    EXPECT_EQ(worker_count(3), 3);
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_GE(worker_count(0), 1);
    EXPECT_LE(worker_count(0), CPU_COUNT(&all));
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const int bound = worker_count(0);
    ::sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(bound, 1);

    const struct {
        long long quota, period;
        int cores;
    } quotas[] = {{-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},      {50000, 100000, 1},
                  {100000, 100000, 1}, {150000, 100000, 2}, {400000, 100000, 4}, {1, 1000000, 1}};
    for (const auto& q : quotas)
        EXPECT_EQ(cores_of_quota(q.quota, q.period), q.cores) << q.quota << "/" << q.period;
}

// A thread started beside its caller runs its function, afterwards free to use every core the
// caller may use (it starts on one), also for a caller bound to a single core and for any k.
TEST(OrderedJobs, ThreadsStartedBesideTheCallerMayRunEverywhere) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    auto mask_in_thread = [](int k) {
        cpu_set_t seen;
        CPU_ZERO(&seen);
        int ran = 0;
        start_thread_beside(
            [&] {
                ::sched_getaffinity(0, sizeof seen, &seen);
                ran = 1;
            },
            k)
            .join();
        EXPECT_EQ(ran, 1);
        return seen;
    };
    for (int k : {0, 1, 5}) {
        const cpu_set_t seen = mask_in_thread(k);
        EXPECT_TRUE(CPU_EQUAL(&seen, &all)) << k;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const cpu_set_t seen = mask_in_thread(0);
    ::sched_setaffinity(0, sizeof all, &all);
    EXPECT_TRUE(CPU_EQUAL(&seen, &one));
}

} // namespace
