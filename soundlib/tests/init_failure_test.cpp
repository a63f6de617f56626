// The library when the system refuses it a thread: ZVOICE_Init fails with its code instead of
// ending the program, and the next Init, with threads granted again, works.
#include "soundlib/zelvo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace {
std::atomic<bool> refuse_threads{false};
std::atomic<int> refused{0};
} // namespace

// Stands in for the C library's thread creation in this program (the library's std::thread
// reaches it), refusing as a process at its thread limit would.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    if (refuse_threads) {
        ++refused;
        return EAGAIN;
    }
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attributes, start, argument);
}

TEST(InitFailure, ARefusedOutputThreadFailsInitWithItsCode) {
    for (const char* output : {"null", "wav:/dev/null"}) {
        SCOPED_TRACE(output);
        setenv("ZELVO_OUTPUT", output, 1);
        refused = 0;
        refuse_threads = true;
        EXPECT_EQ(ZVOICE_Init(44100, 32, 0), 0);
        refuse_threads = false;
        EXPECT_GT(refused.load(), 0) << "the output started no thread";
        EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_OUTPUT_INIT);
        // Nothing was left half started: Close finds no library, and Init works again.
        ZVOICE_Close();
        EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_UNINITIALIZED);
        ASSERT_EQ(ZVOICE_Init(44100, 32, 0), 1) << ZVOICE_GetError();
        ZVOICE_Close();
    }
}
