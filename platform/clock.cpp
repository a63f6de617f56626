// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <ctime>

namespace {

int64_t monotonic_frequency() {
    // The counter below counts nanoseconds, so there are 10^9 ticks per second.
    return 1000000000;
}

int64_t monotonic_counter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole seconds scaled to nanoseconds plus the nanosecond remainder, which gives one 64-bit
    // tick count.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

const PerfClockSource monotonic_source{monotonic_frequency, monotonic_counter};
const PerfClockSource* current = &monotonic_source;

int64_t system_calendar() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Tests may replace this function pointer; set_calendar_source puts the system clock back when
// given nullptr.
int64_t (*calendar)() = system_calendar;

} // namespace

int64_t perf_counter_frequency() {
    return current->frequency();
}
int64_t perf_counter_now() {
    return current->counter();
}

void set_perf_clock_source(const PerfClockSource* source) {
    // nullptr brings back the monotonic source, so current never becomes null.
    current = source ? source : &monotonic_source;
}

int64_t calendar_seconds_now() {
    return calendar();
}

void set_calendar_source(int64_t (*source)()) {
    calendar = source ? source : system_calendar;
}
