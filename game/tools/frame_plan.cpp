// SPDX-License-Identifier: MIT
#include "game/tools/frame_plan.h"

#include "game/shell/input.h"
#include "game/shell/modes.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Splits on commas. An empty text gives no pieces and so an empty list; "1," gives just "1";
// "1,,2" gives an empty middle piece, which both parsers reject.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        parts.push_back(part);
    return parts;
}

} // namespace

bool parse_frame_list(const std::string& text, std::vector<int64_t>& frames, std::string& why) {
    frames.clear();
    for (const std::string& part : split(text)) {
        // At most 12 digits keeps std::stoll within int64 range; 0 is rejected, so frame numbers
        // start at 1.
        if (part.empty() || part.size() > 12 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoll(part) < 1) {
            why = "\"" + part + "\" is not a frame number";
            return false;
        }
        frames.push_back(std::stoll(part));
    }
    // Sorted so that frame_plan_step can binary_search it and the last entry is the largest;
    // duplicates are kept.
    std::sort(frames.begin(), frames.end());
    return true;
}

bool parse_key_list(const std::string& text, std::vector<int>& keys, std::string& why) {
    static const int f_keys[] = {GLUT_KEY_F1, GLUT_KEY_F2,  GLUT_KEY_F3, GLUT_KEY_F4,
                                 GLUT_KEY_F5, GLUT_KEY_F6,  GLUT_KEY_F7, GLUT_KEY_F8,
                                 GLUT_KEY_F9, GLUT_KEY_F10, GLUT_KEY_F11};
    keys.clear();
    for (const std::string& part : split(text)) {
        const std::string digits = part.size() > 1 ? part.substr(1) : "";
        const bool named = part.size() >= 2 && part.size() <= 3 && (part[0] == 'F') &&
                           digits.find_first_not_of("0123456789") == std::string::npos;
        // Anything but F followed by one or two digits gives 0 and fails below. F1 and F12 parse
        // but fall outside 2 to 11, while "F03" is taken as F3.
        const int n = named ? std::stoi(digits) : 0;
        if (n < 2 || n > 11) {
            why = "\"" + part + "\" is not one of the keys F2 to F11";
            return false;
        }
        // f_keys starts at F1, so n = 3 picks GLUT_KEY_F3.
        keys.push_back(f_keys[n - 1]);
    }
    return true;
}

bool frame_plan_step(FramePlan& plan, int64_t frame) {
    // The keys go in once, on the first frame shown in MODE_GAME; menu frames before it press
    // nothing.
    if (!plan.keys_pressed && game_mode == MODE_GAME) {
        plan.keys_pressed = true;
        for (int key : plan.keys)
            game_special_key(key, 0, 0);
    }
    return std::binary_search(plan.frames.begin(), plan.frames.end(), frame);
}

std::string frame_file_name(int64_t frame) {
    char name[40];
    // Six digits is a minimum: numbers over 999999 get more digits rather than being cut, and 40
    // bytes hold any int64.
    std::snprintf(name, sizeof name, "frame_%06lld.ppm", static_cast<long long>(frame));
    return name;
}
