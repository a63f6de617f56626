// SPDX-License-Identifier: MIT
// The conversion cache: encoded samples kept on disk under a key made of everything that
// decides their bytes, so that a rebuild only encodes what changed. Each entry is one file
// named after its key: the data, a small record the caller defines, and a trailer with the key,
// the sizes, the data's CRC-32 and a checksum of the rest. An entry that does not check out is
// never used. Entries are written under a temporary name and renamed into place, so builds may
// share the folder; the least recently used go first when the folder grows past its limit. Nothing
// here fails a build: a folder that cannot be read or written only costs the speed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

constexpr uint64_t DEFAULT_CACHE_LIMIT = uint64_t(1) << 30;

using CacheKey = std::array<uint8_t, 32>;

// SHA-256 over pieces of bytes: the cache's keys and checksums.
class KeyHasher {
  public:
    KeyHasher();
    ~KeyHasher();
    KeyHasher(const KeyHasher&) = delete;
    KeyHasher& operator=(const KeyHasher&) = delete;
    void add(const void* data, size_t size);
    void add(const std::string& text);
    // Adds the bytes of a file; false when it cannot be read whole.
    bool add_file(const std::string& path);
    CacheKey finish();

  private:
    void* context_;
};

// Who a file is on disk (device, inode, size, modification and change times): a change of its
// bytes changes its change time at least.
CacheKey file_identity(const struct stat& st);

// The folder the cache lives in: $XDG_CACHE_HOME/wavecrate, else ~/.cache/wavecrate. Empty when
// neither variable is set.
std::string default_cache_folder();

// One entry found: its data is `data_size` bytes from the start of `file` (open for reading
// while the entry lives, even if another build replaces or evicts it meanwhile), their CRC-32
// `data_crc`.
struct CacheEntry {
    std::FILE* file = nullptr;
    uint64_t data_size = 0;
    uint32_t data_crc = 0;
    std::vector<uint8_t> record;

    CacheEntry() = default;
    CacheEntry(CacheEntry&& o) noexcept;
    CacheEntry& operator=(CacheEntry&& o) noexcept;
    ~CacheEntry();
};

// A file changed more recently than this may still change within the same timestamp: the
// digest of its bytes is not remembered.
constexpr int64_t DIGEST_SETTLE_NANOSECONDS = 2'000'000'000;

class ConversionCache {
  public:
    explicit ConversionCache(std::string folder, uint64_t limit = DEFAULT_CACHE_LIMIT,
                             int64_t settle = DIGEST_SETTLE_NANOSECONDS)
        : folder_(std::move(folder)), limit_(limit), settle_(settle) {}

    const std::string& folder() const { return folder_; }

    // The entry for key, checked whole (trailer, sizes, the data's CRC-32, the checksum of the
    // rest); false when there is none or it is damaged (a damaged one is removed). A hit counts
    // as a use for the eviction order.
    bool find(const CacheKey& key, CacheEntry& entry) const;

    // Keeps data_size bytes from the start of the file data (read with pread, so its position
    // does not matter) and record under key, when those bytes have the CRC-32 data_crc: data
    // that changed after it was taken is not kept. False when the entry was not written; then
    // nothing of it is left.
    bool store(const CacheKey& key, int data, uint64_t data_size,
               const std::vector<uint8_t>& record, uint32_t data_crc) const;

    // The SHA-256 of a file's bytes. It is remembered in the folder under the file's identity on
    // disk (device, inode, size, modification and change times), so that a file that has not
    // changed since is not read again; a file that changed within the settle time is always
    // read. False when the file cannot be read whole.
    bool file_digest(const std::string& path, CacheKey& digest) const;

    // A digest remembered under key (a file's, a build's record); false when none is, or it
    // does not check out. Remembered digests are used, evicted and cleared like entries.
    bool recall(const CacheKey& key, CacheKey& value) const;
    void remember(const CacheKey& key, const CacheKey& value) const;

    // True when the file last changed longer ago than the settle time: a file that has not may
    // still change within the same timestamp.
    bool settled(const struct stat& st) const;

    // Removes the least recently used entries until the folder holds at most the limit, and
    // temporaries left by builds that were killed.
    void trim() const;

    // Removes every entry and temporary. False with message when the folder could not be
    // emptied.
    bool clear(std::string& message) const;

    // The file that holds key's entry.
    std::string entry_path(const CacheKey& key) const;
    // The file that remembers the digest of a file whose identity on disk hashes to key.
    std::string digest_path(const CacheKey& key) const;

  private:
    std::string folder_;
    uint64_t limit_;
    int64_t settle_;
};
