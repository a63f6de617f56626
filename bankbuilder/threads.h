// SPDX-License-Identifier: MIT
// Threads that start on a core of their own. A new thread is often put on its parent's core,
// the scheduler going by how busy each core was lately, and waits there for the parent's time
// slice (a few milliseconds) while another core is idle: a thread that is to work beside its
// parent starts on the next core instead, and may go anywhere once it runs.
#pragma once

#include <atomic>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <utility>

// Runs fn on a new thread that starts on the k-th core after the caller's (counting the cores
// the process may use, round), where there is more than one. Throws std::system_error as
// std::thread does.
template <typename Fn> std::thread start_thread_beside(Fn fn, int k = 0) {
    struct Start {
        std::atomic<bool> placed{false};
        cpu_set_t allowed;
        bool known = false;
    };
    auto start = std::make_shared<Start>();
    CPU_ZERO(&start->allowed);
    start->known = ::sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0;
    std::thread thread([start, fn = std::move(fn)]() mutable {
        // Free to go anywhere once placed.
        start->placed.wait(false);
        if (start->known)
            ::pthread_setaffinity_np(::pthread_self(), sizeof start->allowed, &start->allowed);
        fn();
    });
    const int here = ::sched_getcpu();
    const int count = start->known ? CPU_COUNT(&start->allowed) : 0;
    if (here >= 0 && count > 1 && CPU_ISSET(here, &start->allowed)) {
        int steps = 1 + k % count, cpu = here;
        while (steps > 0) {
            cpu = (cpu + 1) % CPU_SETSIZE;
            if (CPU_ISSET(cpu, &start->allowed)) --steps;
        }
        cpu_set_t first;
        CPU_ZERO(&first);
        CPU_SET(cpu, &first);
        ::pthread_setaffinity_np(thread.native_handle(), sizeof first, &first);
    }
    start->placed = true;
    start->placed.notify_one();
    return thread;
}
