// State shared between the build pipeline, the encoders and the window while a build runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bankbuilder/settings.h"
#include "bankbuilder/wvc_format.h"

struct BuildState {
    // Written by the window (or a signal handler) to stop the build; polled by the worker.
    std::atomic<bool> cancel_requested{false};
    // A build is running; only the worker writes it while it runs.
    std::atomic<bool> building{false};
    // Bytes available for sample data on the target platform; -1 for no limit.
    int32_t memory_budget = -1;
};
extern BuildState build_state;

// The one settings record of the program; the pipeline and the encoders read it during a build.
extern BuildSettings build_settings;
