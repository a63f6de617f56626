// SPDX-License-Identifier: MIT
// The build of one bank: its sources prepared on the workers and taken strictly in list order,
// checked against each other, their data placed (an interleaved bank's channels side by side)
// and their sample headers, records, #defines and debug text written.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/encoder.h"
#include "bankbuilder/reporter.h"
#include "bankbuilder/sample_preparation.h"
#include "bankbuilder/settings.h"
#include "wvc/bank_writer.h"

// What one build works with: its settings snapshot, its reporter and encoders, its cancel flag.
struct BuildJob {
    const BuildSettings& settings;
    Reporter& reporter;
    const EncoderTable& encoders;
    const std::atomic<bool>& cancel;
    int32_t budget; // memory_budget of the settings

    bool cancelled() const { return cancel; }
};

// The encoder for the platform and format: skip_silently when the platform's library is missing,
// null when the format has no encoder here.
EncoderFunction choose_encoder(const BuildSettings& settings, const EncoderTable& encoders,
                               bool& skip_silently);

bool is_dsp_build(const BuildSettings& settings);

// What the build of a bank leaves besides its files: the message of a build-level error, and for
// each list entry whether the digest of its bytes is known, and the digest.
struct BankOutcome {
    std::string message;
    std::vector<std::pair<bool, CacheKey>> source_digests;
};

// Fills the bank begun in files and its header: with every entry of list, or in multiple mode
// (prepared set) with the one entry list[index] that a worker prepared. Per-file problems go to
// warnings. False on a build-level error (outcome.message); the bank is then incomplete.
bool build_bank(const BuildJob& job, const Conversion& conversion, BankFiles& files,
                WvcFileHeader& header, std::vector<std::string>& warnings,
                const std::vector<std::string>& list, Prepared* prepared, int index,
                BankOutcome& outcome);
