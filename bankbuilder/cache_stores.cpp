// SPDX-License-Identifier: MIT
#include "bankbuilder/cache_stores.h"

#include <fcntl.h>
#include <unistd.h>

void BackgroundStores::add(const ConversionCache& cache, const CacheKey& key, int data,
                           uint64_t data_size, std::vector<uint8_t> record, uint32_t data_crc) {
    // A descriptor of its own, closed once stored, so the caller may close data at once; if none
    // can be had, the entry is dropped.
    const int own = ::fcntl(data, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return;
    Store next{&cache, key, own, data_size, std::move(record), data_crc};
    std::unique_lock lock(mutex_);
    // The store thread starts with the first entry, and again after each finish.
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (...) { // no thread to be had: here and now
            lock.unlock();
            next.run();
            return;
        }
    }
    // Blocks while STORES_WAITING entries wait; each pop in run wakes it.
    room_.wait(lock, [&] { return waiting_.size() < STORES_WAITING; });
    waiting_.push_back(std::move(next));
    work_.notify_one();
}

void BackgroundStores::finish() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    ending_ = true;
    work_.notify_one();
    lock.unlock();
    // The thread returns only once the queue is empty, so the join waits for every entry.
    thread_.join();
    lock.lock();
    // Lets a later add start a new thread.
    ending_ = false;
}

void BackgroundStores::Store::run() {
    cache->store(key, data, data_size, record, data_crc);
    ::close(data);
}

void BackgroundStores::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return; // ending, and nothing left
        Store next = std::move(waiting_.front());
        waiting_.pop_front();
        room_.notify_all();
        // Stores outside the lock, so workers can queue meanwhile.
        lock.unlock();
        next.run();
        lock.lock();
    }
}
