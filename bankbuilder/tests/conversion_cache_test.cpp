// SPDX-License-Identifier: MIT
// The conversion cache's store: what goes in comes out, damaged entries are never used, the least
// recently used go first, writers and readers may share the folder.
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "bankbuilder/conversion_cache.h"
#include "wvc/testing/test_support.h"
#include "wvc/wvc_format.h"

namespace {
namespace fs = std::filesystem;
using wc_test::TempDir;

CacheKey key_of(const std::string& text) {
    KeyHasher h;
    h.add(text);
    return h.finish();
}

// A scratch file holding bytes (and some bytes after them that are not part of the data).
std::FILE* scratch(const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fputs("tail", f);
    return f;
}

std::vector<uint8_t> data_of(const CacheEntry& e) {
    std::vector<uint8_t> v(size_t(e.data_size));
    std::fseek(e.file, 0, SEEK_SET);
    EXPECT_EQ(std::fread(v.data(), 1, v.size(), e.file), v.size());
    return v;
}

std::vector<uint8_t> pattern(size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 7 + size_t(seed) * 13 + i / 253);
    return v;
}

bool store(const ConversionCache& cache, const CacheKey& key, const std::vector<uint8_t>& data,
           const std::vector<uint8_t>& record) {
    std::FILE* f = scratch(data);
    std::fflush(f);
    bool ok = cache.store(key, fileno(f), data.size(), record, wvc_crc32(data.data(), data.size()));
    std::fclose(f);
    return ok;
}

TEST(ConversionCache, KeepsDataAndRecordUnderTheKey) {
    TempDir tmp;
    ConversionCache cache(tmp / "cache/wavecrate");
    const CacheKey a = key_of("a"), b = key_of("b");
    EXPECT_NE(a, b);
    CacheEntry e;
    EXPECT_FALSE(cache.find(a, e)) << "an empty (missing) folder has nothing";
    // Sizes around the copy's chunk, and nothing at all.
    for (size_t size : {size_t(0), size_t(5), size_t(1 << 20), size_t((1 << 20) + 3)}) {
        const auto data = pattern(size, int(size % 97));
        const std::vector<uint8_t> record = {1, 2, 3, uint8_t(size)};
        ASSERT_TRUE(store(cache, a, data, record));
        ASSERT_TRUE(cache.find(a, e)) << size;
        EXPECT_EQ(e.data_size, size);
        EXPECT_EQ(data_of(e), data);
        EXPECT_EQ(e.record, record);
    }
    EXPECT_FALSE(cache.find(b, e));
    // Data that no longer has the CRC-32 taken of it (it changed in between) is not kept.
    const auto data = pattern(4096, 1);
    std::FILE* f = scratch(data);
    std::fflush(f);
    EXPECT_FALSE(cache.store(b, fileno(f), data.size(), {}, wvc_crc32(data.data(), 4095)));
    std::fclose(f);
    EXPECT_FALSE(cache.find(b, e));
    EXPECT_EQ(wc_test::listing(tmp / "cache/wavecrate").size(), 1u) << "no temporary left";

    // The hasher: pieces give the key of the whole; texts are length-delimited.
    KeyHasher h;
    h.add("ab", 2);
    h.add("c", 1);
    KeyHasher whole;
    whole.add("abc", 3);
    EXPECT_EQ(h.finish(), whole.finish());
    KeyHasher t1, t2;
    t1.add(std::string("ab")), t1.add(std::string("c"));
    t2.add(std::string("a")), t2.add(std::string("bc"));
    EXPECT_NE(t1.finish(), t2.finish());
}

TEST(ConversionCache, DamagedEntriesAreRemovedNotUsed) {
    TempDir tmp;
    ConversionCache cache(tmp.path());
    const CacheKey key = key_of("sample"), other = key_of("other");
    const auto data = pattern(3000, 1);
    const std::vector<uint8_t> record = {9, 8, 7};
    const std::string path = cache.entry_path(key);
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path, const std::string& other_path);
    } damages[] = {
        {"a flipped data byte",
         [](const std::string& p, const std::string&) {
             auto b = wc_test::read_bytes(p);
             b[100] ^= 0x10;
             wc_test::write_text(p, std::string(b.begin(), b.end()));
         }},
        {"a flipped record byte",
         [](const std::string& p, const std::string&) {
             auto b = wc_test::read_bytes(p);
             b[3001] ^= 1;
             wc_test::write_text(p, std::string(b.begin(), b.end()));
         }},
        {"a flipped checksum byte",
         [](const std::string& p, const std::string&) {
             auto b = wc_test::read_bytes(p);
             b.back() ^= 0x80;
             wc_test::write_text(p, std::string(b.begin(), b.end()));
         }},
        {"truncated", [](const std::string& p, const std::string&) { fs::resize_file(p, 2000); }},
        {"cut to a few bytes",
         [](const std::string& p, const std::string&) { fs::resize_file(p, 3); }},
        {"extended",
         [](const std::string& p, const std::string&) {
             std::FILE* f = std::fopen(p.c_str(), "ab");
             std::fputs("x", f);
             std::fclose(f);
         }},
        {"another key's entry under this name",
         [](const std::string& p, const std::string& o) { fs::rename(o, p); }},
    };
    for (const Damage& d : damages) {
        ASSERT_TRUE(store(cache, key, data, record));
        ASSERT_TRUE(store(cache, other, pattern(3000, 2), record));
        d.apply(path, cache.entry_path(other));
        CacheEntry e;
        EXPECT_FALSE(cache.find(key, e)) << d.what;
        EXPECT_FALSE(fs::exists(path)) << d.what << ": a damaged entry is removed";
        // A fresh store replaces it and is used.
        ASSERT_TRUE(store(cache, key, data, record));
        ASSERT_TRUE(cache.find(key, e)) << d.what;
        EXPECT_EQ(data_of(e), data);
    }
}

TEST(ConversionCache, EvictsTheLeastRecentlyUsedAndStaleTemporaries) {
    TempDir tmp;
    const auto data = pattern(10000, 3);
    // Room for three entries of this size, not four.
    ConversionCache cache(tmp.path(), 3 * 10100);
    std::vector<CacheKey> keys;
    for (int i = 0; i < 4; ++i) {
        keys.push_back(key_of("k" + std::to_string(i)));
        ASSERT_TRUE(store(cache, keys.back(), data, {}));
        // Oldest first: k0 an hour ago, k3 now.
        const auto when = fs::file_time_type::clock::now() - std::chrono::minutes(60 - 15 * i);
        fs::last_write_time(cache.entry_path(keys.back()), when);
    }
    CacheEntry e;
    ASSERT_TRUE(cache.find(keys[0], e)) << "k0 is used now: k1 becomes the oldest";
    // Temporaries of a killed build's entry and digest, an hour old; one of a build at work; and
    // old files of other programs that share the folder, some named much like them.
    const std::string entry_name = fs::path(cache.entry_path(keys[1])).filename().string();
    const std::string digest_name = entry_name.substr(0, 64) + ".wcd";
    const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::vector<std::string> stale = {"." + entry_name + ".kept-1f2e3d",
                                            "." + digest_name + ".kept-123-45"};
    const std::vector<std::string> others = {".tmp-old", ".notes.txt.kept-12ab34", ".kept-12",
                                             "." + entry_name + ".kept-XYZ", "notes.txt"};
    for (const std::string& name : stale)
        wc_test::write_text(tmp / name, "x");
    for (const std::string& name : others)
        wc_test::write_text(tmp / name, "not the cache's");
    for (const std::string& name : stale)
        fs::last_write_time(tmp / name, two_hours_ago);
    for (const std::string& name : others)
        fs::last_write_time(tmp / name, two_hours_ago);
    const std::string at_work = "." + entry_name + ".kept-4242-1";
    wc_test::write_text(tmp / at_work, "x");
    cache.trim();
    EXPECT_FALSE(fs::exists(cache.entry_path(keys[1])));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(fs::exists(cache.entry_path(keys[size_t(i)]))) << i;
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(tmp / name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(tmp / name)) << name << " is not the cache's";
    EXPECT_TRUE(fs::exists(tmp / at_work)) << "maybe another build's entry in the making";
    // The entry still open reads whole after its eviction.
    ConversionCache(tmp.path(), 0).trim();
    EXPECT_EQ(data_of(e), data);

    std::string message;
    ASSERT_TRUE(store(cache, keys[0], data, {}));
    EXPECT_TRUE(cache.clear(message)) << message;
    std::vector<std::string> left = others;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(wc_test::listing(tmp.path()), left);
    EXPECT_TRUE(ConversionCache(tmp / "missing").clear(message)) << message;
}

TEST(ConversionCache, WritersAndReadersShareAFolder) {
    TempDir tmp;
    ConversionCache cache(tmp.path());
    const CacheKey key = key_of("shared");
    const auto a = pattern(200000, 4), b = pattern(200000, 5);
    std::atomic<bool> stop{false};
    std::atomic<int> hits{0}, wrong{0};
    std::thread reader([&] {
        while (!stop) {
            CacheEntry e;
            if (!cache.find(key, e)) continue;
            ++hits;
            const auto d = data_of(e);
            if (d != a && d != b) ++wrong;
        }
    });
    std::thread writer_a([&] {
        for (int i = 0; i < 40; ++i)
            store(cache, key, a, {1});
    });
    std::thread writer_b([&] {
        for (int i = 0; i < 40; ++i)
            store(cache, key, b, {2});
    });
    writer_a.join();
    writer_b.join();
    stop = true;
    reader.join();
    EXPECT_GT(hits, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wc_test::listing(tmp.path()).size(), 1u);
}

TEST(ConversionCache, AFolderThatCannotBeWrittenOnlyMisses) {
    TempDir tmp;
    wc_test::write_text(tmp / "file", "a file where the folder should be");
    ConversionCache blocked(tmp / "file/wavecrate");
    EXPECT_FALSE(store(blocked, key_of("x"), pattern(100, 6), {}));
    CacheEntry e;
    EXPECT_FALSE(blocked.find(key_of("x"), e));
    ConversionCache none("");
    EXPECT_FALSE(store(none, key_of("x"), pattern(100, 6), {}));
    EXPECT_FALSE(none.find(key_of("x"), e));
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<fs::path> digest_files(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".wcd") found.push_back(e.path());
    return found;
}

TEST(ConversionCache, RemembersTheDigestOfAFileThatHasNotChanged) {
    TempDir tmp;
    const std::string source = tmp / "s.wav";
    write_bytes(source, pattern(300000, 1));
    KeyHasher h;
    ASSERT_TRUE(h.add_file(source));
    const CacheKey bytes_digest = h.finish();

    // Just written: the file may still change within its timestamp, so nothing is remembered.
    ConversionCache fresh(tmp / "fresh");
    CacheKey d{};
    ASSERT_TRUE(fresh.file_digest(source, d));
    EXPECT_EQ(d, bytes_digest);
    EXPECT_TRUE(digest_files(tmp / "fresh").empty());

    // Settled: remembered, and a later call uses it (a use renews its time, as an entry's does).
    ConversionCache cache(tmp / "cache", DEFAULT_CACHE_LIMIT, 0);
    ASSERT_TRUE(cache.file_digest(source, d));
    EXPECT_EQ(d, bytes_digest);
    const auto memo = digest_files(tmp / "cache");
    ASSERT_EQ(memo.size(), 1u);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(memo[0], old);
    ASSERT_TRUE(cache.file_digest(source, d));
    EXPECT_EQ(d, bytes_digest);
    EXPECT_GT(fs::last_write_time(memo[0]), old) << "the remembered digest was not used";

    // A damaged record is not used, and is written afresh.
    const std::vector<uint8_t> good = wc_test::read_bytes(memo[0]);
    std::vector<uint8_t> bad = good;
    bad[50] ^= 1;
    write_bytes(memo[0], bad);
    ASSERT_TRUE(cache.file_digest(source, d));
    EXPECT_EQ(d, bytes_digest);
    EXPECT_EQ(wc_test::read_bytes(memo[0]), good);

    // Other bytes of the same size under the old modification time: read again.
    const auto written = fs::last_write_time(source);
    write_bytes(source, pattern(300000, 2));
    fs::last_write_time(source, written);
    KeyHasher h2;
    ASSERT_TRUE(h2.add_file(source));
    ASSERT_TRUE(cache.file_digest(source, d));
    EXPECT_EQ(d, h2.finish());
    EXPECT_NE(d, bytes_digest);

    EXPECT_FALSE(cache.file_digest(tmp / "missing.wav", d));
    std::string message;
    EXPECT_TRUE(cache.clear(message)) << message;
    EXPECT_TRUE(digest_files(tmp / "cache").empty());
}

// A named pipe in place of an entry, a remembered digest or a source is refused at once: the
// entry is a miss, the digest is taken afresh, the source has none (a blocking open once held
// the build for good).
TEST(ConversionCache, NamedPipesAreNeverWaitedOn) {
    TempDir tmp;
    ConversionCache cache(tmp / "cache", 1 << 20, 0);
    const CacheKey key = key_of("piped");
    fs::create_directories(tmp / "cache");
    ASSERT_EQ(::mkfifo(cache.entry_path(key).c_str(), 0600), 0);
    CacheEntry e;
    EXPECT_FALSE(cache.find(key, e));

    wc_test::write_text(tmp / "a.wav", "some bytes");
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "a.wav").c_str(), &st), 0);
    ASSERT_EQ(::mkfifo(cache.digest_path(file_identity(st)).c_str(), 0600), 0);
    CacheKey d{}, expected{};
    ASSERT_TRUE(cache.file_digest(tmp / "a.wav", d));
    KeyHasher h;
    h.add(std::string("some bytes").data(), 10);
    expected = h.finish();
    EXPECT_EQ(d, expected);

    ASSERT_EQ(::mkfifo((tmp / "pipe.wav").c_str(), 0600), 0);
    EXPECT_FALSE(cache.file_digest(tmp / "pipe.wav", d));
}

TEST(ConversionCache, DefaultFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const std::string saved = xdg ? xdg : "", home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    EXPECT_EQ(default_cache_folder(), "/x/cache/wavecrate");
    // A relative value is not to be used (as the XDG rules say): the home's folder is.
    setenv("XDG_CACHE_HOME", "rel", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(default_cache_folder(), "/home/u/.cache/wavecrate");
    // Nor is a relative HOME: it would make a cache under whatever folder a build starts in.
    for (const char* relative : {"home/u", "", "."}) {
        setenv("HOME", relative, 1);
        EXPECT_EQ(default_cache_folder(), "") << "HOME=" << relative;
    }
    if (xdg)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    setenv("HOME", home.c_str(), 1);
}

} // namespace
