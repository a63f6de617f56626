// SPDX-License-Identifier: MIT
#include "bankbuilder/window/build_runner.h"

#include <chrono>

BuildRunner::~BuildRunner() {
    // The flag is set before joining so a running build stops instead of the destructor blocking
    // until it completes.
    cancel_ = true;
    join();
}

void BuildRunner::start(const WindowHost& host, const BuildSettings& settings, Reporter& reporter) {
    // A finished previous thread must be joined here, because assigning to a joinable std::thread
    // calls std::terminate.
    join();
    cancel_ = false;
    result_ = EXIT_BUILD_FAILED;
    // running_ is set before the thread exists, so running() is already true when start returns.
    running_ = true;
    worker_ =
        std::thread([this, run = host.run_build, encoders = host.encoders, settings, &reporter] {
            // The result is stored before running_ is cleared, so anyone who sees running() false
            // reads the final exit code.
            result_ = run(settings, reporter, encoders, cancel_);
            running_ = false;
        });
}

void BuildRunner::cancel_and_wait(const std::function<void()>& serve) {
    cancel_ = true;
    // The loop polls every 10 ms, calling serve so the worker's reporter calls are answered while
    // the window waits.
    while (running_) {
        if (serve) serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    join();
    cancel_ = false;
}

void BuildRunner::join() {
    if (worker_.joinable()) worker_.join();
}
