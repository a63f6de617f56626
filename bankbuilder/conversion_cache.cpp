// SPDX-License-Identifier: MIT
#include "bankbuilder/conversion_cache.h"

#include "files/reading.h"
#include "files/writing.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wvc/wvc_format.h"

namespace fs = std::filesystem;

namespace {
constexpr char MAGIC[8] = {'W', 'V', 'C', 'C', 'A', 'C', 'H', 'E'};
constexpr uint32_t VERSION = 2;
// magic, version, record size, data size, key, the data's CRC-32; then the SHA-256 of the record
// and those. The CRC-32 checks the data (and is what a bank's CRC-32 takes from it, without
// reading it again); the SHA-256 checks the rest.
constexpr size_t TRAILER_HEAD = 8 + 4 + 4 + 8 + 32 + 4;
constexpr size_t TRAILER_SIZE = TRAILER_HEAD + 32;
constexpr uint32_t MAX_RECORD = 1 << 16;
constexpr const char* ENTRY_SUFFIX = ".wce";
constexpr const char* DIGEST_SUFFIX = ".wcd";
constexpr char DIGEST_MAGIC[8] = {'W', 'V', 'C', 'D', 'I', 'G', 'S', 'T'};
// magic, the file's identity, the digest of its bytes; then the checksum of those.
constexpr size_t DIGEST_HEAD = 8 + 32 + 32;
constexpr size_t DIGEST_SIZE = DIGEST_HEAD + 32;
// A temporary this old belongs to a build that was killed.
constexpr int64_t STALE_TEMP_SECONDS = 3600;
// Below the allocator's mapping threshold: a larger buffer would raise it, and the heap would
// keep more of the decoded samples' memory.
constexpr size_t CHUNK = 64 << 10;

void put_le(uint8_t* p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint64_t get_le(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

bool read_at(int fd, void* buf, size_t n, uint64_t at) {
    auto* p = static_cast<uint8_t*>(buf);
    while (n > 0) {
        ssize_t got = ::pread(fd, p, n, off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got, at += uint64_t(got), n -= size_t(got);
    }
    return true;
}

void fill_trailer_head(uint8_t* t, const CacheKey& key, uint64_t data_size, uint32_t record_size,
                       uint32_t data_crc) {
    std::memcpy(t, MAGIC, 8);
    put_le(t + 8, VERSION, 4);
    put_le(t + 12, record_size, 4);
    put_le(t + 16, data_size, 8);
    std::memcpy(t + 24, key.data(), key.size());
    put_le(t + 56, data_crc, 4);
}

// An entry or a remembered digest: both are used, evicted and cleared alike.
bool is_entry_name(const std::string& name) {
    const size_t n = std::strlen(ENTRY_SUFFIX);
    return name.size() == 64 + n &&
           (name.compare(64, n, ENTRY_SUFFIX) == 0 || name.compare(64, n, DIGEST_SUFFIX) == 0) &&
           name.find_first_not_of("0123456789abcdef") == 64;
}

std::string hex_name(const CacheKey& key) {
    static const char* digits = "0123456789abcdef";
    std::string name;
    for (uint8_t b : key) {
        name += digits[b >> 4];
        name += digits[b & 15];
    }
    return name;
}

} // namespace

CacheKey file_identity(const struct stat& st) {
    KeyHasher h;
    h.add(std::string("wavecrate file identity 1"));
    const int64_t v[] = {int64_t(st.st_dev),          int64_t(st.st_ino),
                         int64_t(st.st_size),         int64_t(st.st_mtim.tv_sec),
                         int64_t(st.st_mtim.tv_nsec), int64_t(st.st_ctim.tv_sec),
                         int64_t(st.st_ctim.tv_nsec)};
    h.add(v, sizeof v);
    return h.finish();
}

namespace {
int64_t nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + int64_t(t.tv_nsec);
}

// Writes a small file whole through the door for kept files, its folder made if missing.
bool put_file(const std::string& folder, const std::string& path, const uint8_t* data,
              size_t size) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string why;
    return write_kept_file(path, data, size, why, KEPT_NO_FLUSH);
}

// A temporary the cache's own writes leave behind when a build is killed: the door's temporary
// of an entry or a digest. Nothing else in a shared folder is the cache's to remove.
bool is_temp_name(const std::string& name) {
    const size_t mark = name.find(".kept-");
    return is_kept_temporary(name) && mark != std::string::npos && name[0] == '.' &&
           is_entry_name(name.substr(1, mark - 1));
}
} // namespace

KeyHasher::KeyHasher() : context_(new sha256_ctx) {
    sha256_init(static_cast<sha256_ctx*>(context_));
}

KeyHasher::~KeyHasher() {
    delete static_cast<sha256_ctx*>(context_);
}

void KeyHasher::add(const void* data, size_t size) {
    sha256_update(static_cast<sha256_ctx*>(context_), size, static_cast<const uint8_t*>(data));
}

void KeyHasher::add(const std::string& text) {
    // The length first, so that two texts in a row cannot be read another way.
    uint8_t n[8];
    put_le(n, text.size(), 8);
    add(n, sizeof n);
    add(text.data(), text.size());
}

bool KeyHasher::add_file(const std::string& path) {
    // A named pipe or a device among the sources is refused here, never waited on.
    std::string why;
    const int fd = open_outside_file(path, why);
    if (fd < 0) return false;
    std::vector<uint8_t> buffer(CHUNK);
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        add(buffer.data(), size_t(got));
    }
    ::close(fd);
    return ok;
}

CacheKey KeyHasher::finish() {
    CacheKey key{};
    // The digest also starts the context afresh.
    sha256_digest(static_cast<sha256_ctx*>(context_), key.size(), key.data());
    return key;
}

std::string default_cache_folder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/wavecrate";
    // A relative HOME would put the cache under whatever folder a build starts in.
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/wavecrate";
    return "";
}

CacheEntry::CacheEntry(CacheEntry&& o) noexcept
    : file(o.file), data_size(o.data_size), data_crc(o.data_crc), record(std::move(o.record)) {
    o.file = nullptr;
}

CacheEntry& CacheEntry::operator=(CacheEntry&& o) noexcept {
    if (this != &o) {
        if (file) std::fclose(file);
        file = o.file;
        data_size = o.data_size;
        data_crc = o.data_crc;
        record = std::move(o.record);
        o.file = nullptr;
    }
    return *this;
}

CacheEntry::~CacheEntry() {
    if (file) std::fclose(file);
}

std::string ConversionCache::entry_path(const CacheKey& key) const {
    return folder_ + "/" + hex_name(key) + ENTRY_SUFFIX;
}

std::string ConversionCache::digest_path(const CacheKey& key) const {
    return folder_ + "/" + hex_name(key) + DIGEST_SUFFIX;
}

bool ConversionCache::recall(const CacheKey& key, CacheKey& value) const {
    if (folder_.empty()) return false;
    std::string why;
    const int fd = open_outside_file(digest_path(key), why);
    if (fd < 0) return false;
    uint8_t r[DIGEST_SIZE + 1];
    bool good = ::pread(fd, r, sizeof r, 0) == ssize_t(DIGEST_SIZE) &&
                std::memcmp(r, DIGEST_MAGIC, 8) == 0 &&
                std::memcmp(r + 8, key.data(), key.size()) == 0;
    if (good) {
        KeyHasher sum;
        sum.add(r, DIGEST_HEAD);
        const CacheKey check = sum.finish();
        good = std::memcmp(r + DIGEST_HEAD, check.data(), check.size()) == 0;
    }
    if (good) {
        std::memcpy(value.data(), r + 40, value.size());
        ::futimens(fd, nullptr);
    }
    ::close(fd);
    return good;
}

void ConversionCache::remember(const CacheKey& key, const CacheKey& value) const {
    if (folder_.empty()) return;
    uint8_t r[DIGEST_SIZE];
    std::memcpy(r, DIGEST_MAGIC, 8);
    std::memcpy(r + 8, key.data(), key.size());
    std::memcpy(r + 40, value.data(), value.size());
    KeyHasher sum;
    sum.add(r, DIGEST_HEAD);
    const CacheKey check = sum.finish();
    std::memcpy(r + DIGEST_HEAD, check.data(), check.size());
    put_file(folder_, digest_path(key), r, sizeof r);
}

bool ConversionCache::settled(const struct stat& st) const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(st.st_ctim) <= nanoseconds(now) - settle_ &&
           nanoseconds(st.st_mtim) <= nanoseconds(now) - settle_;
}

bool ConversionCache::file_digest(const std::string& path, CacheKey& digest) const {
    struct stat before {};
    const bool known =
        !folder_.empty() && ::stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    const CacheKey id = known ? file_identity(before) : CacheKey{};
    if (known && recall(id, digest)) return true;
    const bool settled_before = known && settled(before);
    KeyHasher h;
    if (!h.add_file(path)) return false;
    digest = h.finish();
    // Remembered only for a file that stood still while it was read and had settled before.
    struct stat after {};
    if (settled_before && ::stat(path.c_str(), &after) == 0 && file_identity(after) == id)
        remember(id, digest);
    return true;
}

bool ConversionCache::find(const CacheKey& key, CacheEntry& entry) const {
    if (folder_.empty()) return false;
    const std::string path = entry_path(key);
    // Anything but a regular file in an entry's place (a named pipe, a device) is a miss.
    std::string why;
    std::FILE* f = open_outside_stream(path, why);
    if (!f) return false;
    const int fd = fileno(f);
    struct stat st {};
    uint8_t trailer[TRAILER_SIZE];
    bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                uint64_t(st.st_size) >= TRAILER_SIZE &&
                read_at(fd, trailer, TRAILER_SIZE, uint64_t(st.st_size) - TRAILER_SIZE);
    const uint64_t record_size = good ? get_le(trailer + 12, 4) : 0;
    const uint64_t data_size = good ? get_le(trailer + 16, 8) : 0;
    good = good && std::memcmp(trailer, MAGIC, 8) == 0 && get_le(trailer + 8, 4) == VERSION &&
           std::memcmp(trailer + 24, key.data(), key.size()) == 0 && record_size <= MAX_RECORD &&
           data_size <= uint64_t(st.st_size) &&
           data_size + record_size + TRAILER_SIZE == uint64_t(st.st_size);
    std::vector<uint8_t> record;
    uint32_t crc = 0;
    if (good) {
        good = wvc_file_crc32(fd, data_size, crc) && crc == uint32_t(get_le(trailer + 56, 4));
        record.resize(size_t(record_size));
        good = good && read_at(fd, record.data(), record.size(), data_size);
        KeyHasher sum;
        sum.add(record.data(), record.size());
        sum.add(trailer, TRAILER_HEAD);
        const CacheKey check = sum.finish();
        good = good && std::memcmp(check.data(), trailer + TRAILER_HEAD, check.size()) == 0;
    }
    if (!good) {
        // Removed only if it is still the file just read: another build may have put a good
        // one in its place meanwhile.
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlink(path.c_str());
        std::fclose(f);
        return false;
    }
    // The time of the last use orders the eviction (access times are often not kept).
    ::futimens(fd, nullptr);
    entry = CacheEntry{};
    entry.file = f;
    entry.data_size = data_size;
    entry.data_crc = crc;
    entry.record = std::move(record);
    return true;
}

bool ConversionCache::store(const CacheKey& key, int data, uint64_t data_size,
                            const std::vector<uint8_t>& record, uint32_t data_crc) const {
    if (folder_.empty() || record.size() > MAX_RECORD) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    KeptFile file(entry_path(key), KEPT_NO_FLUSH);
    std::string why;
    if (!file.open(why)) return false;
    std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(CHUNK, data_size + 1)));
    bool ok = true;
    uint32_t crc = 0;
    for (uint64_t at = 0; ok && at < data_size;) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), data_size - at));
        ok = read_at(data, buffer.data(), n, at) && file.write(buffer.data(), n);
        crc = wvc_crc32(buffer.data(), n, crc);
        at += n;
    }
    uint8_t trailer[TRAILER_SIZE];
    fill_trailer_head(trailer, key, data_size, uint32_t(record.size()), crc);
    KeyHasher sum;
    sum.add(record.data(), record.size());
    sum.add(trailer, TRAILER_HEAD);
    const CacheKey check = sum.finish();
    std::memcpy(trailer + TRAILER_HEAD, check.data(), check.size());
    ok = ok && crc == data_crc && file.write(record.data(), record.size()) &&
         file.write(trailer, TRAILER_SIZE);
    // A complete entry replaces any other under its name in one step; an incomplete one goes.
    return ok && file.commit(why);
}

void ConversionCache::trim() const {
    if (folder_.empty()) return;
    struct Item {
        std::string path;
        uint64_t size;
        int64_t used;
    };
    std::vector<Item> entries;
    uint64_t total = 0;
    const int64_t now = int64_t(std::time(nullptr));
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (is_temp_name(name)) {
            if (now - int64_t(st.st_mtime) > STALE_TEMP_SECONDS) ::unlink(it->path().c_str());
        } else if (is_entry_name(name)) {
            entries.push_back({it->path().string(), uint64_t(st.st_size), int64_t(st.st_mtime)});
            total += uint64_t(st.st_size);
        }
    }
    if (total <= limit_) return;
    std::sort(entries.begin(), entries.end(),
              [](const Item& a, const Item& b) { return a.used < b.used; });
    for (const Item& e : entries) {
        if (total <= limit_) break;
        ::unlink(e.path.c_str());
        total -= e.size;
    }
}

bool ConversionCache::clear(std::string& message) const {
    if (folder_.empty()) {
        message = "no cache folder: neither XDG_CACHE_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    bool ok = true;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((is_entry_name(name) || is_temp_name(name)) && ::unlink(it->path().c_str()) != 0 &&
            errno != ENOENT) {
            ok = false;
            message = "cannot remove \"" + it->path().string() + "\": " + std::strerror(errno);
        }
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
        ok = false;
        message = "cannot read the cache folder \"" + folder_ + "\": " + ec.message();
    }
    return ok;
}
