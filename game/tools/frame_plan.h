// SPDX-License-Identifier: MIT
// Which frames of a replay to read back, and which function keys to press before them: one plan
// that the native frame tool and the web page's frame grab both follow, so that both builds
// draw the same frames under the same display toggles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FramePlan {
    std::vector<int64_t> frames; // frame numbers of the replay (the first frame shown is 1)
    std::vector<int> keys;       // GLUT special keys (F2 ... F11)
    bool keys_pressed = false;
};

// "120,600" into frame numbers; false (with why) for anything but positive numbers and commas.
bool parse_frame_list(const std::string& text, std::vector<int64_t>& frames, std::string& why);

// "F3,F11" into GLUT special keys; false (with why) for anything but F2 to F11.
bool parse_key_list(const std::string& text, std::vector<int>& keys, std::string& why);

// Called after each frame the replay shows: presses the plan's keys once, after the first frame
// of the game view (as a player would press them), and tells whether this frame is one to read.
bool frame_plan_step(FramePlan& plan, int64_t frame);

// The file a frame is saved under: frame_000120.ppm.
std::string frame_file_name(int64_t frame);
