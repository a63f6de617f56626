// SPDX-License-Identifier: MIT
// The pool and the build when the system refuses threads (a process at its thread limit): the
// pool shrinks, to the calling thread alone if need be, and the build writes the bank it writes
// with every thread granted.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

#include "bankbuilder/ordered_jobs.h"
#include "bankbuilder/pipeline.h"
#include "recording_reporter.h"
#include "soundlib/zelvo.h"
#include "wvc/testing/test_support.h"

namespace {
// Threads granted before the refusing starts; negative: no refusing.
std::atomic<int> granted_before_refusal{-1};
std::atomic<int> refused{0};
} // namespace

// Stands in for the C library's thread creation in this program (std::thread reaches it).
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    int left = granted_before_refusal.load();
    while (left > 0 && !granted_before_refusal.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) {
        ++refused;
        return EAGAIN;
    }
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attributes, start, argument);
}

namespace {

TEST(ThreadRefusal, ThePoolShrinksAndStillGivesEveryResultInOrder) {
    for (int granted : {0, 1, 2}) {
        SCOPED_TRACE(granted);
        std::atomic<bool> cancel{false};
        std::vector<int> seen;
        refused = 0;
        granted_before_refusal = granted;
        const int done = run_ordered<int>(
            40, 4, 8, cancel, [](int) {}, [](int i) { return i * i; },
            [&](int i, int& r) {
                EXPECT_EQ(r, i * i);
                seen.push_back(i);
                return true;
            });
        granted_before_refusal = -1;
        EXPECT_GT(refused.load(), 0) << "no thread was refused";
        EXPECT_EQ(done, 40);
        ASSERT_EQ(seen.size(), 40u);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(seen[size_t(i)], i);
    }
}

// An IMA ADPCM bank through the cache with two workers (and the store thread behind them):
// refused every thread, or all but one, the build writes the same bytes.
TEST(ThreadRefusal, TheBuildWritesTheSameBankWithoutItsThreads) {
    wc_test::TempDir tmp;
    setenv("ZELVO_OUTPUT", "null", 1);
    ASSERT_EQ(ZVOICE_Init(44100, 32, 0), 1);
    const std::string src = tmp / "src", out = tmp / "out";
    std::filesystem::create_directories(src);
    std::filesystem::create_directories(out);
    for (int i = 0; i < 6; ++i)
        wc_test::make_wav(src + "/s" + std::to_string(i) + ".wav", 3000 + 500 * i, 1 + i % 2, 16,
                          22050, i % 2 ? "sine 300" : "sine 1200");
    BuildSettings settings;
    settings.platform = PLATFORM_CROSS;
    settings.format = FORMAT_IMA_ADPCM;
    settings.source_path = src;
    settings.jobs = 2;
    EncoderTable encoders;
    encoders.ima_adpcm = encode_ima_adpcm;
    std::atomic<bool> cancel{false};
    auto build = [&](const std::string& name, int granted) {
        std::filesystem::remove_all(tmp / "cache"); // every file coded and stored anew
        setenv("XDG_CACHE_HOME", (tmp / "cache").c_str(), 1);
        settings.dest_path = out + "/" + name;
        RecordingReporter reporter;
        refused = 0;
        granted_before_refusal = granted;
        const int code = run_build(settings, reporter, encoders, cancel);
        granted_before_refusal = -1;
        EXPECT_EQ(code, 0) << name;
        EXPECT_TRUE(reporter.boxes.empty()) << name;
        if (granted >= 0) {
            EXPECT_GT(refused.load(), 0) << name << ": no thread was refused";
        }
        return wc_test::read_bytes(out + "/" + name + ".wvc");
    };
    const auto all = build("all", -1);
    ASSERT_GT(all.size(), 24u);
    EXPECT_EQ(build("none", 0), all);
    EXPECT_EQ(build("one", 1), all);
    ZVOICE_Close();
}

} // namespace
