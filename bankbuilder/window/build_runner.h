// SPDX-License-Identifier: MIT
// The worker of the window's builds: one thread at a time running the program's build on a copy
// of the settings taken when the build starts, and the cancel flag that build polls.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "bankbuilder/window_host.h"

class BuildRunner {
  public:
    BuildRunner() = default;
    // Cancels a running build and joins its thread: the reporter must outlive the runner.
    ~BuildRunner();
    BuildRunner(const BuildRunner&) = delete;
    BuildRunner& operator=(const BuildRunner&) = delete;

    // Starts host.run_build on a new thread with a copy of settings and the cancel flag cleared.
    // The reporter's calls come from that thread. A previous build must have ended (running()).
    void start(const WindowHost& host, const BuildSettings& settings, Reporter& reporter);
    // Asks the running build to stop; it finishes the open bank with what it has encoded.
    void cancel() { cancel_ = true; }
    bool cancel_requested() const { return cancel_; }
    // From start until run_build has returned.
    bool running() const { return running_; }
    // Cancels the build and calls serve (the window's event loop, which answers the reporter)
    // until the thread has ended; then joins it and clears the cancel flag.
    void cancel_and_wait(const std::function<void()>& serve);
    // run_build's exit code; EXIT_BUILD_FAILED until a build has returned.
    int result() const { return result_; }

  private:
    void join();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> result_{EXIT_BUILD_FAILED};
};
