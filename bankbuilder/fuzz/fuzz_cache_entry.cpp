// SPDX-License-Identifier: MIT
// Any bytes as a conversion cache entry, and as the remembered digest of a source (or record of
// a build): the readers must stay inside the file and use an entry only when its trailer, sizes
// and checksum agree, a digest only when its checksum does. An odd first byte makes the rest a
// signed entry (this key, the data's CRC-32 in its trailer, the checksum appended), so that the
// checks behind them are reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bankbuilder/conversion_cache.h"
#include "wvc/wvc_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The name outlives every other static: the folder goes when the fuzzer ends.
    static char pattern[] = "/tmp/wc-cache-fuzz-XXXXXX";
    static const std::string folder = [] {
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(pattern, ec);
        });
        return std::string(made);
    }();
    const ConversionCache cache(folder);
    KeyHasher h;
    h.add(std::string("fuzz"));
    const CacheKey key = h.finish();
    std::vector<uint8_t> entry(data + (size ? 1 : 0), data + size);
    // The trailer's head: magic, version, record size, data size, key, the data's CRC-32.
    constexpr size_t HEAD = 60;
    if (size && (data[0] & 1) && entry.size() >= HEAD) {
        uint8_t* head = entry.data() + entry.size() - HEAD;
        std::copy(key.begin(), key.end(), head + 24);
        uint64_t data_size = 0;
        for (int i = 7; i >= 0; --i)
            data_size = data_size << 8 | head[16 + i];
        const size_t data_end = size_t(std::min<uint64_t>(data_size, entry.size() - HEAD));
        const uint32_t crc = wvc_crc32(entry.data(), data_end);
        for (int i = 0; i < 4; ++i)
            head[56 + i] = uint8_t(crc >> (8 * i));
        KeyHasher sum;
        sum.add(entry.data() + data_end, entry.size() - data_end);
        const CacheKey check = sum.finish();
        entry.insert(entry.end(), check.begin(), check.end());
    }
    const std::string path = cache.entry_path(key);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
    CacheEntry found;
    if (cache.find(key, found)) {
        if (found.data_size + found.record.size() > entry.size()) std::abort();
        std::vector<uint8_t> bytes(size_t(found.data_size));
        if (std::fread(bytes.data(), 1, bytes.size(), found.file) != bytes.size()) std::abort();
    }
    ::unlink(path.c_str());

    // The same bytes as the record of a source's digest (a checksum that cannot agree by chance
    // unless signed): an unsigned record never changes the digest.
    static const std::string source = folder + "/source.wav";
    static const std::string memo = [&] {
        std::FILE* s = std::fopen(source.c_str(), "wb");
        if (!s) std::abort();
        std::fputs("source bytes", s);
        std::fclose(s);
        const ConversionCache settled(folder + "/digests", DEFAULT_CACHE_LIMIT, 0);
        CacheKey d{};
        if (!settled.file_digest(source, d)) std::abort();
        for (const auto& e : std::filesystem::directory_iterator(folder + "/digests"))
            if (e.path().extension() == ".wcd") return e.path().string();
        std::abort();
    }();
    static const CacheKey truth = [] {
        KeyHasher h;
        if (!h.add_file(source)) std::abort();
        return h.finish();
    }();
    std::FILE* m = std::fopen(memo.c_str(), "wb");
    if (!m) std::abort();
    std::fwrite(entry.data(), 1, entry.size(), m);
    std::fclose(m);
    const ConversionCache digests(folder + "/digests", DEFAULT_CACHE_LIMIT, 0);
    CacheKey d{};
    if (!digests.file_digest(source, d)) std::abort();
    if (!(size && (data[0] & 1)) && d != truth) std::abort();
    return 0;
}
