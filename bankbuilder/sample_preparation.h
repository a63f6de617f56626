// SPDX-License-Identifier: MIT
// A worker's part of a build: one source loaded through the sound library and, where the build's
// codec codes each sample on its own, coded into a scratch file of its own (or found in the
// conversion cache), with what its sample header takes, for the bank to take in its turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/encoder.h"
#include "soundlib/zelvo.h"

class BackgroundStores;

// Why a source could not be loaded, from the sound library's error code (the calling thread's).
std::string load_failure_text(const std::string& path);

// A source loaded through the sound library, freed when it goes.
class LoadedSample {
  public:
    explicit LoadedSample(const std::string& path)
        : sample_(ZVOICE_Sample_Load(-1, path.c_str(), 0, 0, 0)) {}
    // Loads path; on failure sets failure to the reason (the library's error code is the
    // thread's own: the loads on other workers leave it alone).
    LoadedSample(const std::string& path, std::string& failure)
        : sample_(ZVOICE_Sample_Load(-1, path.c_str(), 0, 0, 0)) {
        if (!sample_) failure = load_failure_text(path);
    }
    ~LoadedSample() {
        if (sample_) ZVOICE_Sample_Free(sample_);
    }
    LoadedSample(const LoadedSample&) = delete;
    LoadedSample& operator=(const LoadedSample&) = delete;

    ZVOICE_SAMPLE get() const { return sample_; }
    explicit operator bool() const { return sample_ != 0; }

  private:
    ZVOICE_SAMPLE sample_;
};

// What a sample header takes from a source besides its lengths.
struct Attributes {
    bool set = false;
    uint32_t mode = 0;
    int frequency = 0, volume = 0, pan = 0, priority = 0;
};

Attributes attributes_of(ZVOICE_SAMPLE sample);

// Channels of a mode word: 2 for stereo, 1 for mono, 0 for neither.
int channels_of(uint32_t mode);

// Sources whose digest the build already took, by path: their identity on disk then, and the
// digest of their bytes.
using KnownDigests = std::map<std::string, std::pair<CacheKey, CacheKey>>;

// How the workers turn a source into encoded data: set for builds whose codec encodes each
// sample on its own (not PCM, not the source copy). For an interleaved bank a worker codes the
// file as if its channels were the bank's only ones; the bank then places each channel.
struct Conversion {
    EncoderFunction encode = nullptr;
    EncoderLibraryFunctions libraries;
    // Where coded samples are kept (the codecs' builds), and what besides the source's bytes
    // decides them; the stores of new entries run behind the bank where set, else on the worker.
    const ConversionCache* cache = nullptr;
    BackgroundStores* stores = nullptr;
    std::string identity;
    // A path in the folder that takes the scratch files (the bank's own).
    std::string scratch_beside;
    const std::atomic<bool>* cancel = nullptr;
    // More than one worker: the cores they share (a stereo sample's channels are coded side by
    // side while one is spare).
    CoreShare* cores = nullptr;
    const KnownDigests* known = nullptr;
    bool interleaved = false;

    // How many prepared files may wait for the bank at once, those being made included. A file
    // the workers encode waits on disk (a scratch file, a cache entry), not in memory: they may
    // go further ahead, so that one slow file holds up none of them. A loaded file holds its
    // decoded sample: only a few go ahead.
    int window(int workers) const { return encode ? std::max(workers + 1, 16) : workers + 1; }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One list entry as a worker leaves it for the bank: loaded, or already encoded into a scratch
// file or found in the cache, or the reason it could not be loaded.
struct Prepared {
    std::string load_failure;
    bool write_failed = false; // no scratch file, or a write to it failed
    Attributes file;
    uint32_t length = 0; // frames
    int loop_start = 0, loop_end = 0;
    // Loaded and left for the bank's own encoder.
    std::unique_ptr<LoadedSample> sample;
    // Encoded by the worker: the encoder's answer, its data (bytes from the start of data), frames,
    // records and warnings.
    bool encoded = false;
    std::FILE* data = nullptr;
    std::unique_ptr<std::FILE, FileCloser> scratch;
    CacheEntry hit;
    uint32_t bytes = 0, frames = 0;
    std::vector<DspAdpcmInfo> records;
    std::vector<std::string> warnings;
    // The digest of the source's bytes, when the data above was made from exactly those bytes
    // (the source did not change from its digest to the end of its decoding).
    bool digested = false;
    CacheKey digest{};
    // The CRC-32 of the data, where it is known (found in the cache, or taken as it went in).
    bool crc_known = false;
    uint32_t data_crc = 0;
};

// A worker's part for one source: from the cache when it holds it; else loaded, and encoded
// when the build's codec encodes samples on their own.
Prepared prepare(const Conversion& c, const std::string& path);
