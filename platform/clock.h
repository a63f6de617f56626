// SPDX-License-Identifier: MIT
// The game's two clocks: the performance counter every game timer reads (ticks and ticks per
// second of a monotonic clock), and the calendar time in whole seconds that seeds the dice. Tests
// install fake sources to drive both by hand.
#pragma once
#include <cstdint>

struct PerfClockSource {
    int64_t (*frequency)();
    int64_t (*counter)();
};

int64_t perf_counter_frequency();
int64_t perf_counter_now();

// Replaces the clock; nullptr restores the monotonic one.
void set_perf_clock_source(const PerfClockSource* source);

// Calendar time in whole seconds since the epoch.
int64_t calendar_seconds_now();

// Replaces the calendar; nullptr restores the system's.
void set_calendar_source(int64_t (*source)());
