// SPDX-License-Identifier: MIT
#include "bankbuilder/sample_preparation.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "bankbuilder/cache_stores.h"
#include "bankbuilder/sample_checks.h"
#include "files/reading.h"
#include "wvc/bank_writer.h"
#include "wvc/wvc_format.h"

Attributes attributes_of(ZVOICE_SAMPLE sample) {
    Attributes a;
    a.set = true;
    a.mode = ZVOICE_Sample_GetMode(sample);
    ZVOICE_Sample_GetDefaults(sample, &a.frequency, &a.volume, &a.pan, &a.priority);
    return a;
}

int channels_of(uint32_t mode) {
    return (mode & WVC_MODE_STEREO) ? 2 : (mode & WVC_MODE_MONO) ? 1 : 0;
}

std::string load_failure_text(const std::string& path) {
    int code = ZVOICE_GetError();
    struct stat st {};
    if (code == ZVOICE_ERR_FILE_NOT_FOUND || code == ZVOICE_ERR_NOT_A_FILE) {
        if (::stat(path.c_str(), &st) != 0) return path + " - file not found";
        // The door's words: what the file is (a named pipe, a device, a folder), or why it
        // cannot be opened.
        std::string why;
        const int fd = open_outside_file(path, why);
        if (fd >= 0) ::close(fd);
        return path + " - ERROR! - cannot be read: " + (fd >= 0 ? "no permission" : why);
    }
    if (::stat(path.c_str(), &st) == 0 && st.st_size == 0)
        return path + " - ERROR! - file is empty";
    switch (code) {
    case ZVOICE_ERR_FILE_FORMAT:
        return path + " - ERROR! - not a sound file, or its encoding cannot be decoded";
    case ZVOICE_ERR_FILE_LOAD:
        if (wav_without_frames(path)) return path + " - ERROR! - holds no sound (0 frames)";
        return path + " - ERROR! - the sound data is damaged or its values are out of range";
    case ZVOICE_ERR_MEMORY:
        return path + " - ERROR! - too large to decode";
    default:
        return path + " - ERROR! - could not be loaded (sound library error " +
               std::to_string(code) + ")";
    }
}

namespace {
// A prepared sample as a cache entry's record: attributes, loop, counts and DSP records.
std::vector<uint8_t> cache_record(const Prepared& p) {
    std::vector<uint8_t> r;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r.push_back(uint8_t(v >> (8 * i)));
    };
    for (uint32_t v :
         {p.file.mode, uint32_t(p.file.frequency), uint32_t(p.file.volume), uint32_t(p.file.pan),
          uint32_t(p.file.priority), p.length, uint32_t(p.loop_start), uint32_t(p.loop_end),
          p.bytes, p.frames, uint32_t(p.records.size())})
        put(v);
    for (const DspAdpcmInfo& info : p.records) {
        const auto* b = reinterpret_cast<const uint8_t*>(&info);
        r.insert(r.end(), b, b + sizeof info);
    }
    return r;
}

bool read_cache_record(const std::vector<uint8_t>& r, Prepared& p) {
    constexpr size_t COUNT = 11, FIXED = COUNT * 4;
    if (r.size() < FIXED) return false;
    uint32_t v[COUNT];
    for (size_t i = 0; i < COUNT; ++i)
        v[i] = uint32_t(r[4 * i]) | uint32_t(r[4 * i + 1]) << 8 | uint32_t(r[4 * i + 2]) << 16 |
               uint32_t(r[4 * i + 3]) << 24;
    const uint32_t records = v[COUNT - 1];
    if (records > 2 || r.size() != FIXED + records * sizeof(DspAdpcmInfo)) return false;
    p.file.set = true;
    p.file.mode = v[0];
    p.file.frequency = int(v[1]), p.file.volume = int(v[2]);
    p.file.pan = int(v[3]), p.file.priority = int(v[4]);
    p.length = v[5];
    p.loop_start = int(v[6]), p.loop_end = int(v[7]);
    p.bytes = v[8], p.frames = v[9];
    p.records.resize(records);
    if (records > 0) std::memcpy(p.records.data(), r.data() + FIXED, r.size() - FIXED);
    return true;
}

// The identity on disk and the digest of a source; false when it cannot be read.
bool source_digest(const Conversion& c, const std::string& path, CacheKey& identity,
                   CacheKey& digest) {
    if (c.known) {
        const auto at = c.known->find(path);
        if (at != c.known->end()) {
            identity = at->second.first, digest = at->second.second;
            return true;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    identity = file_identity(st);
    return c.cache->file_digest(path, digest);
}

} // namespace

Prepared prepare(const Conversion& c, const std::string& path) {
    Prepared p;
    CacheKey key{}, identity{}, digest{};
    bool keyed = false;
    if (c.encode && c.cache) {
        keyed = source_digest(c, path, identity, digest);
        KeyHasher h;
        h.add(c.identity);
        h.add(digest.data(), digest.size());
        key = h.finish();
        if (keyed && c.cache->find(key, p.hit) && read_cache_record(p.hit.record, p) &&
            p.hit.data_size == p.bytes) {
            p.encoded = true;
            p.data = p.hit.file;
            p.digested = true;
            p.digest = digest;
            p.crc_known = true;
            p.data_crc = p.hit.data_crc;
            return p;
        }
        p = Prepared{};
    }
    auto sample = std::make_unique<LoadedSample>(path, p.load_failure);
    if (!*sample) return p;
    // A source that changed since its digest was taken was decoded from other bytes: what is
    // made of it is neither kept under that digest nor recorded with it.
    if (keyed) {
        struct stat st {};
        p.digested = ::stat(path.c_str(), &st) == 0 && file_identity(st) == identity;
        p.digest = digest;
        keyed = p.digested;
    }
    p.file = attributes_of(sample->get());
    p.length = ZVOICE_Sample_GetLength(sample->get());
    ZVOICE_Sample_GetLoopPoints(sample->get(), &p.loop_start, &p.loop_end);
    if (!c.encode) {
        p.sample = std::move(sample);
        return p;
    }
    p.scratch.reset(open_scratch_file(c.scratch_beside));
    if (!p.scratch) {
        p.write_failed = true;
        return p;
    }
    BankContext bank;
    bank.libraries = c.libraries;
    bank.working = p.scratch.get();
    bank.cancel = c.cancel;
    bank.cores = c.cores;
    if (c.interleaved) {
        bank.interleaved = true;
        bank.interleave_channels = channels_of(p.file.mode);
    }
    {
        // The worker's own core counts as coding while it encodes.
        struct Coding {
            CoreShare* share;
            explicit Coding(CoreShare* s) : share(s) {
                if (share) share->take_always();
            }
            ~Coding() {
                if (share) share->give_back();
            }
        } coding(c.cores);
        p.encoded = c.encode(bank, path, sample->get(), p.bytes, p.frames, p.warnings);
    }
    p.records = std::move(bank.dsp_adpcm_records);
    sample.reset(); // the decoded source goes before the data is copied
    if (std::fflush(bank.working) != 0 || std::ferror(bank.working)) {
        p.write_failed = true;
        return p;
    }
    p.data = p.scratch.get();
    // With its CRC-32 the bank takes the data without reading it through the stream. Only a
    // clean encoding is kept: one that warned or was cancelled is made again next time.
    p.crc_known = wvc_file_crc32(fileno(p.data), p.bytes, p.data_crc);
    if (keyed && p.crc_known && p.encoded && p.warnings.empty() && !bank.cancelled()) {
        if (c.stores)
            c.stores->add(*c.cache, key, fileno(p.data), p.bytes, cache_record(p), p.data_crc);
        else
            c.cache->store(key, fileno(p.data), p.bytes, cache_record(p), p.data_crc);
    }
    return p;
}
