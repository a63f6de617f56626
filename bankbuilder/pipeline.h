// SPDX-License-Identifier: MIT
// The build pipeline: collects the sources, forms each bank's paths, loads every source
// through the sound library, checks it, encodes it and writes the bank and its header.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bankbuilder/encoder.h"
#include "bankbuilder/reporter.h"
#include "bankbuilder/settings.h"
#include "wvc/bank_writer.h"

// Bytes of sample data the settings' platform can hold for their format; -1 for no limit. The
// PlayStation 2 VAG budget depends on the reverb cores.
int32_t memory_budget(const BuildSettings& settings);

// Shows the budget: "%8d kb" as the maximum, the memory bar's range, and the busy bar full.
void show_memory_budget(Reporter& reporter, const BuildSettings& settings);

// "%8d kb" with value.
std::string kb_text(int value);

// A whole build: collects the sources, makes every bank of the settings, then reports. Returns 0
// when every bank was written, 1 when a build-level error (its message already shown) or a
// cancel ended the build. cancel is polled throughout (BuildRunner owns the window's flag);
// everything the user sees goes through the reporter, from the calling thread.
int run_build(const BuildSettings& settings, Reporter& reporter, const EncoderTable& encoders,
              const std::atomic<bool>& cancel);
