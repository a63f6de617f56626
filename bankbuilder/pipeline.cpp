// SPDX-License-Identifier: MIT
#include "bankbuilder/pipeline.h"

#include "files/reading.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <elf.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "bankbuilder/command_line.h"
#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/cores.h"
#include "bankbuilder/depfile.h"
#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/encode/piece_writer.h"
#include "bankbuilder/list_file.h"
#include "bankbuilder/ordered_jobs.h"
#include "bankbuilder/sample_checks.h"
#include "bankbuilder/threads.h"
#include "files/writing.h"
#include "soundlib/zelvo.h"
#include "wvc/paths.h"
#include "wvc/wvc_format.h"

int32_t memory_budget(const BuildSettings& settings) {
    switch (settings.platform) {
    case PLATFORM_PS2:
        if (settings.format == FORMAT_VAG)
            return 0x1FF800 - (settings.reverb_core0 ? 0x20000 : 0) -
                   (settings.reverb_core1 ? 0x20000 : 0);
        return 0x200000;
    case PLATFORM_GAMECUBE:
        return 0xFFBF00;
    case PLATFORM_XBOX:
        return 0x800000;
    default:
        return -1;
    }
}

std::string kb_text(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8d kb", value);
    return buf;
}

void show_memory_budget(Reporter& reporter, const BuildSettings& settings) {
    const int32_t budget = memory_budget(settings);
    reporter.set_budget_text(kb_text(budget < 0 ? 0 : budget / 1024));
    reporter.set_memory_bar_range(budget);
    reporter.set_memory_bar(0, false);
    reporter.set_busy_bar(100, 100);
}

namespace {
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

// A source decoded on another core while the build still finds out whether it must build at
// all (the digest of its bytes is being taken): the worker that prepares it takes the sample.
struct EarlyDecode {
    std::string path;
    std::unique_ptr<LoadedSample> sample;
    std::string failure; // why it did not load
    std::thread thread;
    std::mutex taking;

    ~EarlyDecode() {
        if (thread.joinable()) thread.join();
    }
    void start(const std::string& source) {
        try {
            // On another core than the digest's from the start.
            thread = start_thread_beside([this, source] {
                try {
                    sample = std::make_unique<LoadedSample>(source, failure);
                } catch (...) { // no memory for it: its worker loads it
                    sample.reset();
                }
            });
            path = source;
        } catch (...) { // no thread to be had: the worker loads it
        }
    }
    // The sample decoded from source, once, with why it did not load in why_not; null when
    // there is none.
    std::unique_ptr<LoadedSample> take(const std::string& source, std::string& why_not) {
        if (source != path) return nullptr;
        std::lock_guard lock(taking);
        if (thread.joinable()) thread.join();
        why_not = failure;
        return std::move(sample);
    }
};

// What a sample header takes from a source besides its lengths.
struct Attributes {
    bool set = false;
    uint32_t mode = 0;
    int frequency = 0, volume = 0, pan = 0, priority = 0;
};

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

// The encoder for the platform and format: skip_silently when the platform's library is missing,
// null when the format has no encoder here.
EncoderFunction choose_encoder(const BuildSettings& settings, const EncoderTable& encoders,
                               bool& skip_silently) {
    const int32_t platform = settings.platform, format = settings.format;
    skip_silently = !platform_available(platform);
    if (skip_silently) return nullptr;
    switch (platform) {
    case PLATFORM_PS2:
        return format == FORMAT_VAG ? encoders.vag : format == FORMAT_PCM ? encoders.pcm : nullptr;
    case PLATFORM_GAMECUBE:
        return format == FORMAT_GCADPCM ? encoders.dsp_adpcm
               : format == FORMAT_PCM   ? encoders.pcm
                                        : nullptr;
    case PLATFORM_XBOX:
        return format == FORMAT_XADPCM ? encoders.ima_adpcm
               : format == FORMAT_PCM  ? encoders.pcm
                                       : nullptr;
    case PLATFORM_CROSS:
        return format == FORMAT_PCM         ? encoders.pcm
               : format == FORMAT_IMA_ADPCM ? encoders.ima_adpcm
               : format == FORMAT_SOURCE    ? encoders.source
                                            : nullptr;
    default:
        return nullptr;
    }
}

bool is_dsp_build(const BuildSettings& settings) {
    return settings.platform == PLATFORM_GAMECUBE && settings.format == FORMAT_GCADPCM;
}

void show_warning_window(Reporter& reporter, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    reporter.begin_warnings();
    for (const std::string& w : warnings)
        reporter.add_warning(w);
    reporter.show_warnings();
}

// Why a source could not be loaded, from the sound library's error code.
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

// Refusals the encoder of this build makes before it writes anything: an interleaved bank
// counts its channels before encoding, so it must know them up front.
bool encoder_refuses(const BuildSettings& settings, uint32_t sample_mode, uint32_t length) {
    if (settings.format == FORMAT_VAG) return length / 28 * 28 < 28;
    if (is_dsp_build(settings)) return (sample_mode & WVC_MODE_8BITS) != 0;
    return false;
}

// The per-file checks against the first file that loaded: the text of the refusal, or empty.
std::string mixing_refusal(int32_t build_mode, const std::string& path, const Attributes& file,
                           const Attributes& first) {
    if (bool(file.mode & WVC_MODE_8BITS) != bool(first.mode & WVC_MODE_8BITS))
        return path + " - ERROR! - cannot mix 8 and 16bit files in an WVC file";
    if (build_mode == BUILD_INTERLEAVED && file.frequency != first.frequency)
        return path + " - ERROR! - cannot mix sample rates (ie 44khz,22khz,11khz) an interleaved "
                      "WVC file!";
    return "";
}

// What one build works with: its settings snapshot, its reporter and encoders, its cancel flag.
struct BuildJob {
    const BuildSettings& settings;
    Reporter& reporter;
    const EncoderTable& encoders;
    const std::atomic<bool>& cancel;
    int32_t budget; // memory_budget of the settings

    bool cancelled() const { return cancel; }
};

// Cache entries written behind the bank: a worker hands the bank its coded sample as soon as
// its CRC-32 is taken, and one store thread copies it into the cache meanwhile (a rebuild's
// changed file then reaches the bank without waiting for it). At most STORES_WAITING entries wait
// for that thread, each holding its scratch file open: a worker that finds the queue full waits
// for room. Finished before the cache is trimmed, and when the build goes. Where no thread can
// be started the entries are stored on the worker, at once.
class BackgroundStores {
  public:
    static constexpr size_t STORES_WAITING = 16;

    ~BackgroundStores() { finish(); }

    // Stores data_size bytes of the file data (a descriptor of its own is kept until then).
    void add(const ConversionCache& cache, const CacheKey& key, int data, uint64_t data_size,
             std::vector<uint8_t> record, uint32_t data_crc) {
        const int own = ::fcntl(data, F_DUPFD_CLOEXEC, 0);
        if (own < 0) return;
        Store next{&cache, key, own, data_size, std::move(record), data_crc};
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (...) { // no thread to be had: here and now
                lock.unlock();
                next.run();
                return;
            }
        }
        room_.wait(lock, [&] { return waiting_.size() < STORES_WAITING; });
        waiting_.push_back(std::move(next));
        work_.notify_one();
    }

    // Waits until every entry handed in is stored, and ends the thread.
    void finish() {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        ending_ = true;
        work_.notify_one();
        lock.unlock();
        thread_.join();
        lock.lock();
        ending_ = false;
    }

  private:
    struct Store {
        const ConversionCache* cache;
        CacheKey key;
        int data;
        uint64_t data_size;
        std::vector<uint8_t> record;
        uint32_t data_crc;
        void run() {
            cache->store(key, data, data_size, record, data_crc);
            ::close(data);
        }
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
            if (waiting_.empty()) return; // ending, and nothing left
            Store next = std::move(waiting_.front());
            waiting_.pop_front();
            room_.notify_all();
            lock.unlock();
            next.run();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_, room_;
    std::deque<Store> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

// How the workers turn a source into encoded data: set for builds whose codec encodes each
// sample on its own (not PCM, not the source copy). For an interleaved bank a worker codes the
// file as if its channels were the bank's only ones; the bank then places each channel.
struct Conversion {
    EncoderFunction encode = nullptr;
    EncoderLibraryFunctions libraries;
    // Where encoded samples are kept, and what besides the source's bytes decides them; the
    // stores of new entries run behind the bank where set, else on the worker.
    const ConversionCache* cache = nullptr;
    BackgroundStores* stores = nullptr;
    std::string identity;
    // A path in the folder that takes the scratch files (the bank's own).
    std::string scratch_beside;
    const std::atomic<bool>* cancel = nullptr;
    // More than one worker: the cores they share (a stereo sample's channels are coded side by
    // side while one is spare).
    CoreShare* cores = nullptr;
    // Sources whose digest the build already took: their identity on disk then, and the digest.
    const std::map<std::string, std::pair<CacheKey, CacheKey>>* known = nullptr;
    // A source decoded while its digest was taken.
    EarlyDecode* early = nullptr;
    // An interleaved bank, and the size of the pieces its channels alternate in.
    bool interleaved = false;
    size_t piece_bytes = 0;

    // How many prepared files may wait for the bank at once, those being made included. A file
    // the workers encode waits on disk (a scratch file, a cache entry), not in memory: they may
    // go further ahead, so that the entries a rebuild finds are checked while a changed file is
    // coded. A loaded file holds its decoded sample: only a few go ahead.
    int window(int workers) const { return encode ? std::max(workers + 1, 16) : workers + 1; }
};

// The build ID the linker gave the loaded object that holds code: a digest of its contents. False
// when it has none, or one too short to tell builds apart.
bool build_id_of(const void* code, std::string& id) {
    struct Search {
        uintptr_t code;
        std::string* id;
    } search{reinterpret_cast<uintptr_t>(code), &id};
    id.clear();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            bool mine = false;
            for (int i = 0; i < info->dlpi_phnum && !mine; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
                mine = ph.p_type == PT_LOAD && s->code >= start && s->code - start < ph.p_memsz;
            }
            if (!mine) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                const uint8_t* end = at + ph.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const uint8_t* name = at + sizeof note;
                    const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
                    const uint8_t* next = desc + ((note.n_descsz + 3) & ~3u);
                    if (next > end) break;
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0 && note.n_descsz >= 16)
                        s->id->assign("build-id:")
                            .append(reinterpret_cast<const char*>(desc), note.n_descsz);
                    at = next;
                }
            }
            return 1;
        },
        &search);
    return !id.empty();
}

// The code and settings the encoded bytes depend on, as text for the cache's keys: the files of
// the encoder, the codec libraries and the sound library that decodes, the platform, the format
// and the reverb cores. Empty when one of the files cannot be read (then nothing is cached).
std::string conversion_identity(const BuildSettings& settings, EncoderFunction encode,
                                const EncoderLibraryFunctions& libraries,
                                const ConversionCache& cache) {
    KeyHasher h;
    h.add(std::string("wavecrate conversion 3"));
    const void* code[] = {reinterpret_cast<const void*>(encode),
                          reinterpret_cast<const void*>(&ZVOICE_Sample_Load),
                          reinterpret_cast<const void*>(libraries.enc_vag),
                          reinterpret_cast<const void*>(libraries.dsp_encode)};
    for (const void* c : code) {
        if (!c) continue;
        Dl_info info{};
        const bool found = dladdr(c, &info) != 0;
        std::string id;
        if (build_id_of(c, id)) {
            h.add(id);
            continue;
        }
        std::string file = found && info.dli_fname ? info.dli_fname : "";
        // The program itself may be named relative to where it started.
        if (file.empty() || file[0] != '/') file = "/proc/self/exe";
        CacheKey digest{};
        if (!cache.file_digest(file, digest)) return "";
        h.add(digest.data(), digest.size());
    }
    h.add(std::to_string(settings.platform) + " " + std::to_string(settings.format) + " " +
          std::to_string(settings.reverb_core0) + std::to_string(settings.reverb_core1) +
          (settings.build_mode == BUILD_INTERLEAVED ? " interleaved" : ""));
    const CacheKey key = h.finish();
    return std::string(key.begin(), key.end());
}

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
    // Encoded by the worker: the encoder's answer, its data (bytes from the start of data),
    // frames, records and warnings.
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

// A worker's part for one source: from the cache when it holds it; else loaded, and encoded
// when the build's codec encodes samples on their own. The encoder tells expected_bytes (where
// given) the size of the data before it codes.
Prepared prepare(const Conversion& c, const std::string& path,
                 std::atomic<int64_t>* expected_bytes = nullptr) {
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
    std::string early_failure;
    std::unique_ptr<LoadedSample> sample = c.early ? c.early->take(path, early_failure) : nullptr;
    if (!sample)
        sample = std::make_unique<LoadedSample>(path, p.load_failure);
    else if (!*sample)
        p.load_failure = early_failure;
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
    bank.expected_bytes = expected_bytes;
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

// Places a worker's interleaved coding of one file (its channels alternating in pieces of
// `piece` bytes, bytes in all, from the start of from) into the bank's frames of stride
// channels: the file's channel k goes to channel position offset + k. False when from cannot be
// read; a write error stays in to's error flag.
bool place_interleaved(std::FILE* from, uint64_t bytes, int channels, size_t piece, std::FILE* to,
                       int stride, int offset) {
    constexpr size_t CHUNK_PIECES = 8192; // of each channel per pass
    const size_t c = size_t(std::max(channels, 1));
    const uint64_t pieces = bytes / piece / c;
    std::vector<uint8_t> in, one;
    for (uint64_t u0 = 0; u0 < pieces; u0 += CHUNK_PIECES) {
        const size_t n = size_t(std::min<uint64_t>(CHUNK_PIECES, pieces - u0));
        in.resize(n * c * piece);
        for (size_t got = 0; got < in.size();) {
            const ssize_t r = ::pread(fileno(from), in.data() + got, in.size() - got,
                                      off_t(u0 * c * piece + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += size_t(r);
        }
        one.resize(n * piece);
        for (size_t k = 0; k < c; ++k) {
            for (size_t u = 0; u < n; ++u)
                std::memcpy(one.data() + u * piece, in.data() + (u * c + k) * piece, piece);
            if (!write_pieces(to, long(u0 * piece * size_t(stride)), one.data(), n, piece, stride,
                              offset + int(k)))
                return true;
        }
    }
    return true;
}

// One bank in the making: encodes list entries into its files and accumulates its header.
class BankBuild {
  public:
    BankBuild(const BuildJob& job, const Conversion& conversion, BankFiles& files,
              WvcFileHeader& header, std::vector<std::string>& warnings)
        : job_(job), settings_(job.settings), conversion_(conversion), files_(files),
          header_(header), warnings_(warnings) {
        bank_.libraries = job.encoders.libraries;
        bank_.interleaved = interleaved_;
        bank_.cancel = &job.cancel;
        conversion_.scratch_beside = files.bank_path;
        conversion_.cancel = &job.cancel;
    }

    // Adds one list entry that a worker prepared (multiple mode: a bank of each file).
    bool add_prepared(const std::string& path, Prepared& p) {
        job_.reporter.set_current_size_text(kb_text(0));
        data_size_ = header_.data_size;
        return add_file(path, p, false, 0);
    }

    // Adds list entries first .. first + count - 1. Per-file problems go to the warnings.
    // False on a build-level error (message()); the bank is then incomplete.
    bool add(const std::vector<std::string>& list, int first, int count) {
        const int end = int(std::min<size_t>(size_t(first + count), list.size()));
        digests_.assign(list.size(), {false, CacheKey{}});
        std::vector<bool> accepted;
        if (interleaved_) {
            count_interleave_channels(list, first, end, accepted);
            if (job_.cancelled()) return true;
            if (!interleave_channels_fit()) return false;
        }
        job_.reporter.set_current_size_text(kb_text(0));
        data_size_ = header_.data_size;
        // Sources load (and codecs encode) on the workers, a few files ahead; the bank takes
        // them strictly in list order. The selected file is the one the bank waits for.
        const int workers = worker_count(settings_.jobs);
        std::vector<std::atomic<int64_t>> expected(size_t(end - first));
        for (std::atomic<int64_t>& e : expected)
            e = -1;
        bool ok = true;
        run_ordered<Prepared>(
            end - first, workers, conversion_.window(workers), job_.cancel,
            [&](int j) { job_.reporter.select_file(first + j); },
            [&](int j) {
                return prepare(conversion_, list[size_t(first + j)], &expected[size_t(j)]);
            },
            [&](int j, Prepared& p) {
                const int k = first + j;
                digests_[size_t(k)] = {p.digested, p.digest};
                ok = add_file(list[size_t(k)], p, interleaved_ && accepted[size_t(k)], end - k - 1);
                return ok;
            },
            [&](int j, int later, const Prepared& p) {
                return place_ahead(expected[size_t(j)].load(), end - first - j, j + 1 == later, p);
            });
        return ok;
    }

    const std::string& message() const { return message_; }

    // For each list entry added: whether the digest of its bytes is known, and the digest.
    const std::vector<std::pair<bool, CacheKey>>& source_digests() const { return digests_; }

  private:
    // The interleaved pre-pass: which entries the bank will hold and their total channel
    // count. It loads every entry and applies the same checks as the encoding pass, so a file
    // that is left out takes no channel.
    void count_interleave_channels(const std::vector<std::string>& list, int first, int end,
                                   std::vector<bool>& accepted) {
        accepted.assign(list.size(), false);
        bool skip_silently = false;
        const bool encodes = choose_encoder(settings_, job_.encoders, skip_silently) != nullptr;
        int32_t total = 0;
        Attributes first_file;
        for (int k = first; encodes && k < end; ++k) {
            if (job_.cancelled()) break;
            const LoadedSample sample(list[size_t(k)]);
            if (!sample) continue;
            const Attributes file = attributes_of(sample.get());
            if (!first_file.set) first_file = file;
            if (!mixing_refusal(mode_, "", file, first_file).empty() ||
                encoder_refuses(settings_, file.mode, ZVOICE_Sample_GetLength(sample.get())))
                continue;
            accepted[size_t(k)] = true;
            total += (file.mode & WVC_MODE_STEREO) ? 2 : 1;
        }
        bank_.interleave_channels = total;
        bank_.interleave_offset = 0;
        bank_.dsp_adpcm_records.assign(size_t(total), DspAdpcmInfo{});
    }

    // The sample header's size field is 16 bits wide: it bounds an interleaved GameCube bank's
    // channel records.
    bool interleave_channels_fit() {
        const int32_t channels = bank_.interleave_channels;
        if (!dsp_ || WVC_SAMPLE_HEADER_SIZE + WVC_DSP_INFO_SIZE * int64_t(channels) <= UINT16_MAX)
            return true;
        message_ = "An interleaved GameCube bank holds at most " +
                   std::to_string((UINT16_MAX - WVC_SAMPLE_HEADER_SIZE) / WVC_DSP_INFO_SIZE) +
                   " channels; these files have " + std::to_string(channels);
        return false;
    }

    // While the bank waits for an entry whose data will take `size` bytes (-1 while not known
    // yet), the data of a later entry that waits in a file with its CRC-32 known goes to where
    // it will be if the entries up to it come out as expected: a rebuild copies what the cache
    // holds while the changed file is coded. next: the entry right after the one waited for
    // (each later one follows the one offered before it); left: the entries from the one waited
    // for to the end.
    AheadAnswer place_ahead(int64_t size, int left, bool next, const Prepared& p) {
        if (interleaved_ || !conversion_.encode) return AheadAnswer::stop;
        if (next) {
            if (size < 0) return AheadAnswer::ask_soon;
            // Before the first sample the data's place is known where every header takes the
            // same room; later it is known already.
            if (files_.data_start == 0 && (any_encoded_ || dsp_ || small_headers() ||
                                           !place_data(WVC_SAMPLE_HEADER_SIZE, left - 1)))
                return AheadAnswer::stop;
            const int64_t at = data_written(files_);
            if (at < 0) return AheadAnswer::stop;
            ahead_at_ = at + size;
        }
        if (!p.load_failure.empty() || p.write_failed || !p.encoded || !p.data || !p.crc_known ||
            !place_data_ahead(files_, ahead_at_, fileno(p.data), p.bytes, p.data_crc))
            return AheadAnswer::stop;
        ahead_at_ += p.bytes;
        start_writeback(files_);
        return AheadAnswer::go_on;
    }

    // Checks, encodes (unless a worker did) and records one file; later is the number of list
    // entries after it. False on a build-level error.
    bool add_file(const std::string& path, Prepared& p, bool accepted, int later) {
        if (!p.load_failure.empty()) {
            warnings_.push_back(p.load_failure);
            return true;
        }
        if (p.write_failed) {
            message_ = write_error_message(files_.bank_path);
            return false;
        }
        const Attributes file = p.file;
        const int loop_start = p.loop_start, loop_end = p.loop_end;
        if (!mixes_with_first(path, file)) return true;
        const SourceShape shape{file.frequency, channels_of(file.mode), p.length,
                                uint32_t(std::max(loop_start, 0)), uint32_t(std::max(loop_end, 0))};
        if (small_headers() && any_encoded_) {
            const std::string refusal = small_header_refusal(path, shape, first_shape_);
            if (!refusal.empty()) {
                warnings_.push_back(refusal);
                return true;
            }
        }
        bool skip_silently = false;
        const EncoderFunction encode = choose_encoder(settings_, job_.encoders, skip_silently);
        if (!encode) {
            if (!skip_silently)
                warnings_.push_back(path +
                                    " - ERROR! - Format not supported on this platform yet!");
            return true;
        }
        // A small header only ever follows a full one: the reader takes every attribute of
        // the later samples from the first header of the bank.
        const bool small = small_headers() && any_encoded_;
        const int dsp_channels = dsp_channels_of(file);
        const int header_size = (small ? WVC_SMALL_SAMPLE_HEADER_SIZE : WVC_SAMPLE_HEADER_SIZE) +
                                WVC_DSP_INFO_SIZE * dsp_channels;
        if (!any_encoded_) place_data(header_size, later);

        // The file's first channel inside an interleaved frame: its index in the bank.
        const int32_t first_channel = bank_.interleave_offset;
        uint32_t bytes = 0, frames = 0;
        bool encoded = false;
        if (!encode_file(encode, path, p, accepted, bytes, frames, encoded)) return false;
        if (!encoded) return true;
        if (dsp_) write_debug_text(path, file, first_channel);
        if (!count_data(path, header_size, bytes)) return false;
        if (!any_encoded_) head_ = file, first_shape_ = shape;
        fill_record(path, interleaved_ ? head_ : file, header_size, bytes, frames, loop_start,
                    loop_end);
        // A loop in the tail the encoder dropped cannot be kept: the warning says what is.
        if (!interleaved_ && !small) {
            const std::string lost =
                lost_loop_warning(path, shape, frames, record_.loop_start, record_.loop_end);
            if (!lost.empty()) warnings_.push_back(lost);
        }
        if (!write_headers(small, dsp_channels, first_channel)) return false;
        start_writeback(files_);
        return true;
    }

    bool small_headers() const { return settings_.basic_headers && mode_ == BUILD_SINGLE; }

    // The mixing checks against the first file that loaded; false when the file is refused.
    bool mixes_with_first(const std::string& path, const Attributes& file) {
        if (!first_file_.set) first_file_ = file;
        if (mode_ == BUILD_SINGLE &&
            bool(file.mode & WVC_MODE_STEREO) != bool(first_file_.mode & WVC_MODE_STEREO))
            warnings_.push_back(path +
                                " - ERROR! - cannot mix stereo and mono files in an WVC file");
        const std::string refusal = mixing_refusal(mode_, path, file, first_file_);
        if (refusal.empty()) return true;
        warnings_.push_back(refusal);
        return false;
    }

    // Each channel of a DSP ADPCM sample carries its parameter record after the header: the
    // number of records (0 outside DSP ADPCM builds), with room made for them.
    int dsp_channels_of(const Attributes& file) {
        if (!dsp_) return 0;
        if (interleaved_) return bank_.interleave_channels;
        const int channels = std::max(channels_of(file.mode), 1);
        bank_.dsp_adpcm_records.assign(size_t(channels), DspAdpcmInfo{});
        return channels;
    }

    // The data goes straight to its place in the bank, behind room for the headers: the first
    // file's and, after it, the largest any later file can have.
    bool place_data(int header_size, int later) {
        const int64_t later_size =
            (small_headers() ? WVC_SMALL_SAMPLE_HEADER_SIZE : WVC_SAMPLE_HEADER_SIZE) +
            (dsp_ ? 2 * WVC_DSP_INFO_SIZE : 0);
        return place_data_in_bank(files_, header_size + (interleaved_ ? 0 : later * later_size));
    }

    // Runs the encoder, or appends what a worker encoded; encoded tells whether the file went
    // into the bank. False on a build-level error.
    bool encode_file(EncoderFunction encode, const std::string& path, Prepared& p, bool accepted,
                     uint32_t& bytes, uint32_t& frames, bool& encoded) {
        bank_.working = files_.working;
        if (p.sample) {
            encoded = encode(bank_, path, p.sample->get(), bytes, frames, warnings_);
        } else {
            warnings_.insert(warnings_.end(), p.warnings.begin(), p.warnings.end());
            encoded = p.encoded;
            if (encoded && interleaved_) {
                // The file's channels take their places in the bank's frames.
                const int channels = std::max(channels_of(p.file.mode), 1);
                const int offset = bank_.interleave_offset;
                bytes = uint32_t(uint64_t(p.bytes) / uint64_t(channels) *
                                 uint64_t(std::max(bank_.interleave_channels, 1)));
                frames = p.frames;
                if (bank_.dsp_adpcm_records.size() < size_t(offset + channels))
                    bank_.dsp_adpcm_records.resize(size_t(offset + channels));
                for (size_t k = 0; k < p.records.size() && k < size_t(channels); ++k)
                    bank_.dsp_adpcm_records[size_t(offset) + k] = p.records[k];
                if (!place_interleaved(p.data, p.bytes, channels, conversion_.piece_bytes,
                                       files_.working, bank_.interleave_channels, offset)) {
                    message_ = "Cannot read the encoded data of \"" + path + "\" back";
                    return false;
                }
                bank_.interleave_offset += channels;
            } else if (encoded) {
                bytes = p.bytes, frames = p.frames;
                bank_.dsp_adpcm_records = p.records;
                const bool read = append_file_data(files_, fileno(p.data), bytes,
                                                   p.crc_known ? &p.data_crc : nullptr);
                if (!read) {
                    message_ = "Cannot read the encoded data of \"" + path + "\" back";
                    return false;
                }
            }
        }
        if (std::ferror(files_.working)) {
            message_ = write_error_message(files_.bank_path);
            return false;
        }
        if (interleaved_ && encoded != accepted && !job_.cancelled()) {
            // The channels were counted in the pre-pass; a file that took or lost its place
            // since would shift every channel after it.
            message_ = "\"" + path +
                       "\" could not be encoded into the interleaved bank after its "
                       "channels were counted; the bank was not written";
            return false;
        }
        return true;
    }

    // The debug text holds the parameter records of the file's channels.
    void write_debug_text(const std::string& path, const Attributes& file, int32_t first_channel) {
        const int first = interleaved_ ? first_channel : 0;
        const int count =
            interleaved_ ? bank_.interleave_offset - first_channel : channels_of(file.mode);
        if (bank_.dsp_adpcm_records.size() < size_t(first + count))
            bank_.dsp_adpcm_records.resize(size_t(first + count));
        write_debug_blocks(files_, path, bank_.dsp_adpcm_records.data() + first, count);
    }

    // Counts the encoded file in the bank's header and shows the bank's size. False when the
    // data would outgrow the header's field.
    bool count_data(const std::string& path, int header_size, uint32_t bytes) {
        if (interleaved_) {
            header_.num_samples = 1;
            if (!any_encoded_) header_.sample_headers_size = header_size;
            data_size_ = std::max<int64_t>(data_size_, bytes);
        } else {
            header_.num_samples += 1;
            header_.sample_headers_size += header_size;
            data_size_ += bytes;
        }
        if (data_size_ > INT32_MAX) {
            message_ = "The bank's sample data would exceed 2 GB: \"" + path + "\" was not added";
            return false;
        }
        header_.data_size = int32_t(data_size_);
        job_.reporter.set_current_size_text(kb_text(header_.data_size / 1024));
        if (job_.budget > 0)
            job_.reporter.set_memory_bar(header_.data_size, header_.data_size > job_.budget);
        return true;
    }

    // Writes the file's sample header, its DSP ADPCM records and its #define. False on a
    // write error.
    bool write_headers(bool small, int dsp_channels, int32_t first_channel) {
        // An interleaved bank has one header, rewritten after every file with all the
        // channels' records.
        if (interleaved_) std::fseek(files_.bank, WVC_FILE_HEADER_SIZE, SEEK_SET);
        write_sample_header(files_, record_, small);
        if (dsp_) {
            if (bank_.dsp_adpcm_records.size() < size_t(dsp_channels))
                bank_.dsp_adpcm_records.resize(size_t(dsp_channels));
            write_dsp_records(files_, bank_.dsp_adpcm_records.data(), dsp_channels);
        }
        // The value is where the sample is in the bank: its index, or in an interleaved bank
        // its first channel.
        write_define(files_, record_.name, interleaved_ ? first_channel : header_.num_samples - 1);
        any_encoded_ = true;
        if (!files_.failed_path.empty()) {
            message_ = write_error_message(files_.failed_path);
            return false;
        }
        return true;
    }

    // The sample header of a file: its attributes (in an interleaved bank, those of its first
    // file) and, unless an interleaved bank already holds a longer file, its lengths and loop.
    void fill_record(const std::string& path, const Attributes& from, int header_size,
                     uint32_t bytes, uint32_t frames, int loop_start, int loop_end) {
        fill_name_field(record_.name, path_file_name(path));
        record_.size = uint16_t(header_size);
        record_.mode =
            bank_mode_word(from.mode, settings_.platform, settings_.format, interleaved_);
        record_.default_frequency = from.frequency;
        record_.default_volume = uint16_t(from.volume);
        record_.default_pan = int16_t(from.pan);
        record_.default_priority = uint16_t(from.priority);
        record_.num_channels =
            uint16_t(interleaved_ ? bank_.interleave_channels : channels_of(from.mode));
        if (interleaved_ && any_encoded_ && frames <= longest_) return;
        longest_ = frames;
        // The loop lies inside what the encoder kept (VAG drops the frames past the last whole
        // block).
        record_.length_samples = frames;
        record_.length_bytes = bytes;
        record_.loop_end = std::min(uint32_t(std::max(loop_end, 0)), frames);
        record_.loop_start = std::min(uint32_t(std::max(loop_start, 0)), record_.loop_end);
    }

    const BuildJob& job_;
    const BuildSettings& settings_;
    Conversion conversion_;
    BankFiles& files_;
    WvcFileHeader& header_;
    std::vector<std::string>& warnings_;
    std::string message_;
    std::vector<std::pair<bool, CacheKey>> digests_; // see source_digests()
    BankContext bank_;
    const int32_t mode_ = settings_.build_mode;
    const bool interleaved_ = mode_ == BUILD_INTERLEAVED;
    const bool dsp_ = is_dsp_build(settings_);
    Attributes first_file_;   // the first file that loaded: the mixing checks compare with it
    Attributes head_;         // the first file encoded: an interleaved bank's attributes
    SourceShape first_shape_; // the same, as a small header's samples take it
    bool any_encoded_ = false;
    int64_t data_size_ = 0;
    int64_t ahead_at_ = 0; // where the next entry offered ahead goes (place_ahead)
    uint32_t longest_ = 0;
    WvcSampleHeader record_;
};
} // namespace

namespace {
bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void make_directory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

// The files a build reads: no output may take their place.
struct Inputs {
    std::set<std::pair<dev_t, ino_t>> files;
    std::string list_file;

    void add(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) files.insert({st.st_dev, st.st_ino});
    }
    bool holds(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && files.count({st.st_dev, st.st_ino}) != 0;
    }
};

// The files a bank with this base writes: the bank, its header and, for DSP ADPCM, its debug text.
std::vector<std::string> bank_outputs(const std::string& base, bool dsp) {
    std::vector<std::string> outputs = {replace_extension(base, ".wvc"),
                                        replace_extension(base, ".h")};
    if (dsp) outputs.push_back(replace_extension(base, ".txt"));
    return outputs;
}

// The message when one of the bank's outputs is an input of the build, or empty.
std::string output_over_input(const std::string& base, bool dsp, const Inputs& inputs) {
    for (const std::string& out : bank_outputs(base, dsp)) {
        if (!inputs.holds(out)) continue;
        struct stat a {
        }, b{};
        bool list = !inputs.list_file.empty() && ::stat(out.c_str(), &a) == 0 &&
                    ::stat(inputs.list_file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
        return "\"" + out + "\" is " + (list ? "the list file" : "a source file") +
               " of this build; the build would write over it. Choose another destination.";
    }
    return "";
}
} // namespace

namespace {
// A build's steps: collect the sources, make one bank after the other, report.
class BuildRun {
  public:
    explicit BuildRun(const BuildJob& job)
        : job_(job), settings_(job.settings),
          cache_(default_cache_folder(), job.settings.cache_limit) {
        // The codecs encode each sample on its own on the workers, and keep it in the cache;
        // the PCM writer and the source copy write straight into the bank.
        bool skip_silently = false;
        const EncoderFunction encode = choose_encoder(settings_, job.encoders, skip_silently);
        if (encode && encode != job.encoders.pcm && encode != job.encoders.source) {
            conversion_.encode = encode;
            conversion_.interleaved = settings_.build_mode == BUILD_INTERLEAVED;
            // VAG blocks alternate whole; DSP and IMA ADPCM channels in 2-byte pieces.
            conversion_.piece_bytes = settings_.format == FORMAT_VAG ? 16 : 2;
            conversion_.libraries = job.encoders.libraries;
            if (cores_.cores() > 1) conversion_.cores = &cores_;
            if (settings_.use_cache)
                conversion_.identity =
                    conversion_identity(settings_, encode, job.encoders.libraries, cache_);
            if (!conversion_.identity.empty()) conversion_.cache = &cache_;
            // One worker (-j 1) does all the work on its own thread, the stores included.
            if (conversion_.cache && cores_.cores() > 1) conversion_.stores = &stores_;
            conversion_.known = &known_;
            conversion_.early = &early_;
        }
    }

    // What a bank step leaves the build to do.
    enum class Next { bank, stop, fail };

    // Collects the sources, their list shown. False when the build ends here (a cancel, no
    // files, a destination that cannot be one), its message shown.
    bool collect() {
        source_ = settings_.source_path;
        const bool added = settings_.use_file_list
                               ? collect_from_list_file(job_.reporter, source_, list_)
                               : collect_from_directory(job_.reporter, source_, list_, job_.cancel);
        if (job_.cancelled()) return false;
        if (!added) return fail("No files to process!");
        for (const std::string& path : list_)
            inputs_.add(path);
        if (settings_.use_file_list) {
            inputs_.list_file = source_;
            inputs_.add(source_);
        }
        // No output may be an input, whichever bank would write it: checked for every bank
        // before the first is made.
        for (const std::string& base : bank_bases()) {
            const std::string message = output_over_input(base, dsp_, inputs_);
            if (!message.empty()) return fail(message);
        }
        if (!check_depfile()) return false;
        if (!multiple_) return true;
        if (is_regular_file(dest_))
            return fail("\"" + dest_ +
                        "\" is an existing file. The specified build mode requires a destination "
                        "directory, not a file.");
        make_directory(dest_);
        return true;
    }

    // Makes every bank: one of them all, or in multiple mode one of each file, its source
    // prepared by the workers a few files ahead.
    Next banks() {
        if (!multiple_) return one_bank(0, nullptr);
        Conversion c = conversion_;
        c.scratch_beside = dest_ + "/bank";
        c.cancel = &job_.cancel;
        const int workers = worker_count(settings_.jobs);
        Next next = Next::bank;
        run_ordered<Prepared>(
            int(list_.size()), workers, c.window(workers), job_.cancel,
            [&](int i) { job_.reporter.select_file(i); },
            [&](int i) { return prepare(c, list_[size_t(i)]); },
            [&](int i, Prepared& p) {
                next = one_bank(i, &p);
                return next == Next::bank;
            });
        return next;
    }

    // Makes bank i: its files, its samples (prepared, in multiple mode), its warnings.
    Next one_bank(int i, Prepared* prepared) {
        std::string base, relative;
        if (!bank_base(i, base, relative)) return Next::bank;
        if (!relative.empty()) make_directory(dest_ + "/" + relative);
        std::string message;
        BankFiles files;
        if (!begin_bank(base, dsp_, files, message)) return fail_bank(message);
        // A failure thrown past this bank abandons it: its temporaries go, its lock is let go.
        struct Abandon {
            BankFiles& files;
            const int pending = std::uncaught_exceptions();
            ~Abandon() {
                if (std::uncaught_exceptions() > pending) discard_bank(files);
            }
        } abandon{files};

        WvcFileHeader header{};
        std::copy_n("WVC3", 4, header.id);
        header.version = WVC_VERSION;
        std::vector<std::string> bank_warnings;
        BankBuild bank(job_, conversion_, files, header,
                       multiple_ ? build_warnings_ : bank_warnings);
        const bool added = prepared ? bank.add_prepared(list_[size_t(i)], *prepared)
                                    : bank.add(list_, 0, int(list_.size()));
        if (!added) {
            discard_bank(files);
            if (!multiple_) show_warning_window(job_.reporter, bank_warnings);
            return fail_bank(bank.message());
        }
        if (!job_.cancelled() && !multiple_) show_warning_window(job_.reporter, bank_warnings);
        // A bank without a sample would only replace the previous one with nothing: it is not
        // written (the reasons are the per-file warnings).
        if (header.num_samples == 0) {
            discard_bank(files);
            if (job_.cancelled()) return Next::stop;
            if (!multiple_)
                return fail_bank("No file could be added to \"" + files.bank_path +
                                 "\"; it was not written.");
            return Next::bank;
        }
        header.flags = header_flags();
        if (!finish_bank(files, header, settings_.platform == PLATFORM_GAMECUBE, message)) {
            if (multiple_) show_warning_window(job_.reporter, build_warnings_);
            return fail_bank(message);
        }
        ++written_;
        // The record is kept while the set is still held: no other build can come between.
        if (!multiple_ && bank_warnings.empty() && !job_.cancelled())
            record_build(files, bank.source_digests());
        release_output_set(files);
        targets_.push_back(replace_extension(base, ".wvc"));
        targets_.push_back(replace_extension(base, ".h"));
        if (dsp_) targets_.push_back(replace_extension(base, ".txt"));
        if (multiple_) made_from_.emplace(replace_extension(base, ".wvc"), list_[size_t(i)]);
        return job_.cancelled() ? Next::stop : Next::bank;
    }

    // The build's end: multiple mode's warnings, the box when nothing was written. The exit
    // code: a cancelled build leaves consistent banks, but not every bank that was asked for.
    int report() {
        stores_.finish();
        if (conversion_.cache) cache_.trim();
        if (job_.cancelled()) return 1;
        show_warning_window(job_.reporter, build_warnings_);
        if (written_ == 0) {
            fail("No file could be added to a bank; nothing was written.");
            return 1;
        }
        return settings_.depfile.empty() || write_dependencies() ? 0 : 1;
    }

    // A rebuild with nothing to do: the sources, the settings, the program and its libraries,
    // and every output are as the last clean build of this bank left them, by the record that
    // build kept in the cache folder. The outputs are then only marked as made now, as a rebuild
    // that makes them anew byte for byte leaves them, and the build reports what that one did.
    // False when anything differs or cannot be told; the digests taken stay for the build.
    bool standing() {
        if (!recorded_builds() || job_.cancelled()) return false;
        BankFiles files;
        std::string message;
        CacheKey key{}, recorded{}, now{};
        if (!hold_output_set(dest_, files, message)) return false;
        key = record_key(files);
        const bool found = cache_.recall(key, recorded);
        release_output_set(files);
        std::vector<CacheKey> digests;
        if (!found || !take_source_digests(digests)) return false;
        int32_t data_size = 0;
        if (!hold_output_set(dest_, files, message)) return false;
        const bool same = output_state(files, input_state(digests), now) && now == recorded &&
                          bank_data_size(files.bank_path, data_size);
        if (same) {
            for (const std::string& path : output_paths(files))
                ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
            // Named as the build names them (an output that is a link by the link).
            targets_.push_back(replace_extension(dest_, ".wvc"));
            targets_.push_back(replace_extension(dest_, ".h"));
            if (dsp_) targets_.push_back(replace_extension(dest_, ".txt"));
            if (output_state(files, input_state(digests), now)) cache_.remember(key, now);
            ++written_;
        }
        release_output_set(files);
        if (!same) return false;
        for (int i = 0; i < int(list_.size()) && !job_.cancelled(); ++i)
            job_.reporter.select_file(i);
        job_.reporter.set_current_size_text(kb_text(data_size / 1024));
        if (job_.budget > 0) job_.reporter.set_memory_bar(data_size, data_size > job_.budget);
        return true;
    }

  private:
    // Builds of one bank that encode through the cache keep a record of what they were made
    // from, for standing().
    bool recorded_builds() const { return conversion_.cache && !multiple_; }

    // The digest of every source's bytes, in list order (remembered for the sources that have
    // settled); the workers take them from here. False when a source cannot be read.
    bool take_source_digests(std::vector<CacheKey>& digests) {
        for (const std::string& path : list_) {
            struct stat st {};
            CacheKey digest{};
            if (job_.cancelled() || ::stat(path.c_str(), &st) != 0) return false;
            // The first source whose bytes must be read for its digest is decoded meanwhile on
            // another core, for the build that follows when it changed.
            if (early_.path.empty() && !cache_.recall(file_identity(st), digest))
                early_.start(path);
            if (!cache_.file_digest(path, digest)) return false;
            known_[path] = {file_identity(st), digest};
            digests.push_back(digest);
        }
        return true;
    }

    // What a bank is made from: the conversion's identity (the program, its libraries, the
    // codec settings), the other settings, the folder relative paths start from, and each
    // source by name and the digest of its bytes.
    CacheKey input_state(const std::vector<CacheKey>& digests) const {
        KeyHasher h;
        h.add(std::string("wavecrate build inputs 1"));
        h.add(conversion_.identity);
        const BuildSettings& b = settings_;
        h.add(b.source_path + "\n" + b.dest_path + "\n" + std::to_string(b.build_mode) + " " +
              std::to_string(b.rebuild_tree) + std::to_string(b.use_file_list) + " " +
              std::to_string(b.platform) + " " + std::to_string(b.format) + " " +
              std::to_string(b.basic_headers) + std::to_string(b.reverb_core0) +
              std::to_string(b.reverb_core1));
        char cwd[4096];
        h.add(std::string(::getcwd(cwd, sizeof cwd) ? cwd : ""));
        for (size_t i = 0; i < list_.size() && i < digests.size(); ++i) {
            h.add(list_[i]);
            h.add(digests[i].data(), digests[i].size());
        }
        return h.finish();
    }

    std::vector<std::string> output_paths(const BankFiles& files) const {
        std::vector<std::string> paths = {files.bank_path, files.header_path};
        if (dsp_) paths.push_back(files.debug_path);
        return paths;
    }

    // The inputs' state with every output's identity on disk; false when one is missing.
    bool output_state(const BankFiles& files, const CacheKey& inputs, CacheKey& state) const {
        KeyHasher h;
        h.add(inputs.data(), inputs.size());
        for (const std::string& path : output_paths(files)) {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
            const CacheKey id = file_identity(st);
            h.add(path);
            h.add(id.data(), id.size());
        }
        state = h.finish();
        return true;
    }

    // The name of the bank's record in the cache: its path from the root.
    CacheKey record_key(const BankFiles& files) const {
        std::string path = files.bank_path;
        char cwd[4096];
        if (path.empty() || path[0] != '/')
            path = std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
        KeyHasher h;
        h.add(std::string("wavecrate build record 1"));
        h.add(path);
        return h.finish();
    }

    // The data size the bank's file header gives.
    static bool bank_data_size(const std::string& bank_path, int32_t& data_size) {
        std::array<uint8_t, WVC_FILE_HEADER_SIZE> head{};
        std::string why;
        std::FILE* f = open_outside_stream(bank_path, why);
        if (!f) return false;
        const bool ok = std::fread(head.data(), 1, head.size(), f) == head.size();
        std::fclose(f);
        data_size = parse_file_header(head).data_size;
        return ok && data_size >= 0;
    }

    // Keeps the record of a clean build of the one bank just written (its set still held in
    // files) from sources whose bytes are known (digests, in list order).
    void record_build(const BankFiles& files,
                      const std::vector<std::pair<bool, CacheKey>>& sources) {
        if (!recorded_builds() || sources.size() != list_.size()) return;
        std::vector<CacheKey> digests;
        for (const auto& [known, digest] : sources) {
            if (!known) return;
            digests.push_back(digest);
        }
        CacheKey state{};
        if (output_state(files, input_state(digests), state))
            cache_.remember(record_key(files), state);
    }

    // The dependency file: the outputs written, from every source that exists and the list
    // file. False when it could not be written, its message shown.
    bool write_dependencies() {
        std::vector<std::string> read;
        for (const std::string& path : list_)
            if (is_regular_file(path)) read.push_back(path);
        if (settings_.use_file_list) read.push_back(source_);
        std::string text, bad, why, message;
        if (!depfile_text(targets_, read, text, bad, &why)) return fail(unnamable(bad, why));
        return write_depfile(settings_.depfile, text, message) || fail(message);
    }

    std::string unnamable(const std::string& path, const std::string& why) const {
        return "The dependency file \"" + settings_.depfile + "\" cannot name \"" + path +
               "\": make and ninja would misread " + why + " in it.";
    }

    // Before anything is built: the dependency file may be no source, no list file and no
    // output of the build (through links and ".." alike), and every name it would hold must
    // be one make and ninja read back as written. False with the message shown.
    bool check_depfile() {
        if (settings_.depfile.empty()) return true;
        std::vector<std::string> read = list_, outputs;
        if (settings_.use_file_list) read.push_back(source_);
        for (const std::string& base : bank_bases())
            for (std::string& out : bank_outputs(base, dsp_))
                outputs.push_back(std::move(out));
        const std::string& dep = settings_.depfile;
        for (const std::string& in : read)
            if (same_file_place(dep, in))
                return fail("The dependency file \"" + dep + "\" is " +
                            (settings_.use_file_list && in == source_
                                 ? "the list file"
                                 : "the source file \"" + in + "\"") +
                            " of this build; the build would write over it. Choose another name.");
        for (const std::string& out : outputs)
            if (same_file_place(dep, out))
                return fail("The dependency file \"" + dep + "\" is the output \"" + out +
                            "\" of this build. Choose another name.");
        std::string text, bad, why;
        return depfile_text(outputs, read, text, bad, &why) || fail(unnamable(bad, why));
    }

    bool fail(const std::string& message) {
        job_.reporter.warning_box(ERROR_CAPTION, message);
        return false;
    }
    Next fail_bank(const std::string& message) {
        fail(message);
        return Next::fail;
    }

    // The path of bank i without its extension, and the folder below the destination that
    // multiple mode with a rebuilt tree puts it in. False when multiple mode already made that
    // bank from another source (a.b.wav and a.c.wav, boom.wav and boom.mp3): only a bank that
    // was written takes its name, so a file that could not be added leaves it to the next.
    // The path of every bank of the build without its extension (one, unless in multiple mode).
    std::vector<std::string> bank_bases() const {
        if (!multiple_) return {dest_};
        std::vector<std::string> bases;
        std::string relative;
        for (const std::string& source : list_)
            bases.push_back(multiple_bank_base(dest_, source_, source, rebuild_, relative));
        return bases;
    }

    bool bank_base(int i, std::string& base, std::string& relative) {
        if (!multiple_) {
            base = dest_;
            return true;
        }
        base = multiple_bank_base(dest_, source_, list_[size_t(i)], rebuild_, relative);
        // A name with nothing before its first dot (".x.wav") gives no bank name.
        if (path_file_name(base).empty()) {
            build_warnings_.push_back(list_[size_t(i)] +
                                      " - ERROR! - its name gives no bank name (nothing before "
                                      "its first \".\"); the file is left out");
            return false;
        }
        const auto at = made_from_.find(replace_extension(base, ".wvc"));
        if (at == made_from_.end()) return true;
        build_warnings_.push_back(list_[size_t(i)] + " - ERROR! - its bank \"" + at->first +
                                  "\" is already made from " + at->second +
                                  "; the file is left out");
        return false;
    }

    uint32_t header_flags() const {
        uint32_t flags = 0;
        const int32_t format = settings_.format;
        if (format == FORMAT_SOURCE || format == FORMAT_OGG || format == FORMAT_MP3)
            flags |= WVC_FLAG_SOURCE_FORMAT;
        if (settings_.basic_headers && settings_.build_mode == BUILD_SINGLE)
            flags |= WVC_FLAG_BASIC_HEADERS;
        return flags;
    }

    const BuildJob& job_;
    const BuildSettings& settings_;
    const std::string dest_ = settings_.dest_path;
    const bool multiple_ = settings_.build_mode == BUILD_MULTIPLE;
    const bool dsp_ = is_dsp_build(settings_);
    const bool rebuild_ = settings_.rebuild_tree && !settings_.use_file_list;
    std::string source_; // the source as collected (a directory gets its trailing "/")
    std::vector<std::string> list_;
    Inputs inputs_;
    std::vector<std::string> build_warnings_; // multiple mode: shown once, after the last bank
    // Multiple mode: the source each written bank was made from, by bank path.
    std::map<std::string, std::string> made_from_;
    int written_ = 0;
    const ConversionCache cache_;
    BackgroundStores stores_; // after the cache, which its threads use
    // Never more than the cores the process may run on, whatever -j asked for.
    CoreShare cores_{std::min(worker_count(settings_.jobs), usable_cores())};
    // The sources' digests standing() took, for the workers.
    std::map<std::string, std::pair<CacheKey, CacheKey>> known_;
    EarlyDecode early_;
    Conversion conversion_;
    std::vector<std::string> targets_; // the outputs written, for the dependency file
};
} // namespace

int run_build(const BuildSettings& settings, Reporter& reporter, const EncoderTable& encoders,
              const std::atomic<bool>& cancel) {
    reporter.set_building(true);
    reporter.clear_file_list();
    const BuildJob job{settings, reporter, encoders, cancel, memory_budget(settings)};
    int result = 1;
    // A failure no step foresaw (memory that ran out in a worker, a thread or lock the system
    // refused) ends the build with a message, never the program: the bank under way is
    // abandoned and the previous one stays.
    try {
        BuildRun run(job);
        if (run.collect()) {
            if (run.standing() || run.banks() != BuildRun::Next::fail) result = run.report();
        }
    } catch (const std::bad_alloc&) {
        reporter.warning_box(ERROR_CAPTION, "The build stopped: it ran out of memory.");
    } catch (const std::exception& e) {
        reporter.warning_box(ERROR_CAPTION, std::string("The build stopped: ") + e.what());
    }
    reporter.set_build_button_text("Build");
    reporter.set_building(false);
    reporter.build_ended();
    return result;
}
