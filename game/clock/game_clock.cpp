// SPDX-License-Identifier: MIT
#include "game/clock/game_clock.h"

#include "platform/clock.h"

// Starts at 1 so that seconds_since never divides by zero before start_timers sets the real
// frequency.
int64_t perf_frequency = 1;
int64_t perf_now = 0;
int64_t fps_timer = 0;
int64_t message_timer = 0;
int64_t menu_timer = 0;
int64_t movement_timer = 0;
int64_t combat_timer = 0;
int64_t end_timer = 0;
double last_interval = 0;
int32_t frames_per_second = 100;
int32_t frame_counter = 0;
bool first_fps_sample = true;

double seconds_since(int64_t stamp, int64_t now) {
    return static_cast<double>(now - stamp) / static_cast<double>(perf_frequency);
}

void start_timers() {
    perf_frequency = perf_counter_frequency();
    const int64_t now = perf_counter_now();
    fps_timer = menu_timer = combat_timer = movement_timer = end_timer = now;
}

double measure_frame_rate(bool clamp) {
    perf_now = perf_counter_now();
    frame_counter += 1;
    const double interval = seconds_since(fps_timer, perf_now);
    // Frames are counted until more than half a second has passed; until then the result is -1.
    // After that, the count times two gives the rate: 30 frames counted gives 60.
    if (interval <= 0.5) return -1.0;
    fps_timer = perf_counter_now();
    frames_per_second = frame_counter * 2;
    if (clamp) {
        // When clamping, the first sample is set to 100, and later ones below 10 are raised to 10.
        if (first_fps_sample) {
            first_fps_sample = false;
            frames_per_second = 100;
        } else if (frames_per_second < 10) {
            frames_per_second = 10;
        }
    }
    frame_counter = 0;
    return interval;
}

bool menu_animation_due() {
    // A step is due only after more than 0.0333 seconds have passed, which is at most about 30
    // steps a second.
    if (seconds_since(menu_timer, perf_counter_now()) <= 0.0333) return false;
    menu_timer = perf_counter_now();
    return true;
}
