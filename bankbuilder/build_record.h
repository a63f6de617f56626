// SPDX-License-Identifier: MIT
// The record of the last clean build of a bank, kept in the conversion cache's folder under the
// bank's path: a digest of what the bank was made from (the conversion's identity, the settings,
// every source by name and bytes) and of every output's identity on disk. A rebuild that finds
// them all as recorded has nothing to make.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/sample_preparation.h"
#include "bankbuilder/settings.h"
#include "wvc/bank_writer.h"

struct BuildRecord {
    const BuildSettings& settings;
    const ConversionCache& cache;
    const std::string& identity; // the conversion's
    const std::vector<std::string>& list;
    bool dsp;

    // Whether the outputs of dest stand as the last clean build of the same inputs left them;
    // then they are only marked as made now, as a rebuild that makes them anew byte for byte
    // leaves them, and data_size is the bank's. known gets the identity and digest of every
    // source whose digest was taken, for the build that follows when anything differs.
    bool stands(const std::string& dest, const std::atomic<bool>& cancel, KnownDigests& known,
                int32_t& data_size) const;

    // Keeps the record of a clean build of the one bank just written (its set still held in
    // files, so that no other build comes between) from sources whose bytes are known (digests,
    // in list order).
    void keep(const BankFiles& files, const std::vector<std::pair<bool, CacheKey>>& sources) const;
};
