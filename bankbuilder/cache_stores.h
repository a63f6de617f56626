// SPDX-License-Identifier: MIT
// The conversion cache's stores: new entries written behind the bank on one thread of their own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "bankbuilder/conversion_cache.h"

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
             std::vector<uint8_t> record, uint32_t data_crc);

    // Waits until every entry handed in is stored, and ends the thread.
    void finish();

  private:
    struct Store {
        const ConversionCache* cache;
        CacheKey key;
        int data;
        uint64_t data_size;
        std::vector<uint8_t> record;
        uint32_t data_crc;
        void run();
    };

    void run();

    std::mutex mutex_;
    std::condition_variable work_, room_;
    std::deque<Store> waiting_;
    bool ending_ = false;
    std::thread thread_;
};
