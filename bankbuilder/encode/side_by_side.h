// SPDX-License-Identifier: MIT
// Coding a stereo sample's two channels at once: the second channel goes to a thread of its own
// for the whole sample (a thread started for every stretch of blocks would cost more in starting
// than the stretch takes to code).
#pragma once

#include <cstddef>
#include <system_error>
#include <thread>

#include "bankbuilder/encoder.h"
#include "bankbuilder/threads.h"

// The longest coded channel held in memory for the second thread: a longer sample is coded one
// channel after the other, so that it adds no buffer to the build.
constexpr size_t SIDE_BY_SIDE_BYTES = size_t(8) << 20;

// A spare core of a build taken for a second thread, given back when it goes; none without a
// share or while every core is coding.
class SpareCore {
  public:
    explicit SpareCore(CoreShare* share) : share_(share && share->take() ? share : nullptr) {}
    ~SpareCore() {
        if (share_) share_->give_back();
    }
    SpareCore(const SpareCore&) = delete;
    SpareCore& operator=(const SpareCore&) = delete;
    explicit operator bool() const { return share_ != nullptr; }

  private:
    CoreShare* share_;
};

// Runs second on a thread of its own while first runs on this one, when split; otherwise (or
// when no thread can be started) first, then second.
template <typename First, typename Second>
void run_side_by_side(bool split, First&& first, Second&& second) {
    if (split) {
        std::thread other;
        try {
            other = start_thread_beside(second);
        } catch (const std::system_error&) {
        }
        if (other.joinable()) {
            first();
            other.join();
            return;
        }
    }
    first();
    second();
}
