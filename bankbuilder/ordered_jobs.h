// SPDX-License-Identifier: MIT
// Jobs run on a pool of worker threads, their results handed to one consumer strictly in job
// order: the encoders work side by side while the bank is written as it always was. At most
// `window` results exist at once (finished or being made), so memory stays bounded however long
// the list; a cancel stops the consumer at an exact job.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "bankbuilder/cores.h"
#include "bankbuilder/threads.h"

// The worker count for a requested one: 0 means every core the process may run on.
inline int worker_count(int requested) {
    return requested > 0 ? requested : usable_cores();
}

// Runs make(i) for i in [0, count) and hands each result to consume(i, result) in order of i,
// on the calling thread; waiting(i) runs there before it waits for result i. With one worker
// nothing runs on another thread: waiting(i), make(i) and consume(i) come before
// waiting(i + 1). consume returns false to stop. cancel is read before every consume: once it
// is seen, no further result is consumed (results made since are dropped). Returns the number
// of results consumed. An exception from make reaches the caller at that job's turn. Workers
// the system cannot start leave the pool smaller; never the process ended.
// Every wait is woken by what it waits for: the consumer by a result or by a worker that saw the
// cancel and took no further job (a job under way ends with a result, the encoders read cancel).
template <typename Result, typename Waiting, typename Make, typename Consume>
int run_ordered(int count, int workers, int window, const std::atomic<bool>& cancel,
                Waiting waiting, Make make, Consume consume) {
    if (workers <= 1 || count <= 1) {
        int done = 0;
        for (int i = 0; i < count && !cancel; ++i) {
            waiting(i);
            Result r = make(i);
            if (cancel || !consume(i, r)) break;
            ++done;
        }
        return done;
    }
    window = std::max(window, 1);
    workers = std::min({workers, window, count});

    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
        bool ready = false;
    };
    std::vector<Slot> slots(static_cast<size_t>(window));
    std::mutex m;
    std::condition_variable changed;
    int next_job = 0;      // the next job a worker takes
    int next_consume = 0;  // the job the consumer waits for
    bool stopping = false; // the consumer has stopped: workers take no further job

    auto worker = [&] {
        std::unique_lock lock(m);
        for (;;) {
            changed.wait(lock, [&] {
                return stopping || next_job >= count || next_job < next_consume + window;
            });
            if (stopping || next_job >= count || cancel) {
                // The consumer may wait for a job no worker takes now.
                changed.notify_all();
                return;
            }
            const int i = next_job++;
            lock.unlock();
            std::optional<Result> r;
            std::exception_ptr error;
            try {
                r.emplace(make(i));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            Slot& slot = slots[size_t(i % window)];
            slot.result = std::move(r);
            slot.error = error;
            slot.ready = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    // Each on a core of its own from the start, the caller's core last. A thread the system
    // refuses leaves the pool smaller; with none at all the jobs run here, one after the other.
    for (int k = 0; k < workers; ++k) {
        try {
            threads.push_back(start_thread_beside(worker, k));
        } catch (...) { // std::system_error, or no memory for the thread's start
            break;
        }
    }
    if (threads.empty())
        return run_ordered<Result>(count, 1, window, cancel, waiting, make, consume);

    int done = 0;
    std::exception_ptr error;
    for (int i = 0; i < count && !cancel; ++i) {
        waiting(i);
        std::optional<Result> r;
        {
            std::unique_lock lock(m);
            Slot& slot = slots[size_t(i % window)];
            // A cancel also ends the wait: a worker that saw it may never fill this slot.
            changed.wait(lock, [&] { return slot.ready || cancel; });
            if (!slot.ready) break;
            r = std::move(slot.result);
            error = slot.error;
            slot = Slot{};
            next_consume = i + 1;
            changed.notify_all();
        }
        if (error || cancel || !consume(i, *r)) break;
        ++done;
    }
    {
        std::lock_guard lock(m);
        stopping = true;
        changed.notify_all();
    }
    for (std::thread& t : threads)
        t.join();
    if (error) std::rethrow_exception(error);
    return done;
}
