// SPDX-License-Identifier: MIT
// Demo files: a recording of one game's input and clock readings, event by event, that the game
// replays exactly. The format is ours: a header (magic, version, level checksum, the clocks at
// the start), the events as compact varints, and a CRC-32 of all of it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t DEMO_VERSION = 1;

enum DemoEventType : uint8_t {
    DEMO_IDLE = 1,    // a = performance counter, b = calendar seconds (read once per frame)
    DEMO_DISPLAY = 2, // the mode's display callback
    DEMO_RESHAPE = 3, // a = width, b = height
    DEMO_KEY = 4,     // a = character, b = 1 down, 0 up
    DEMO_SPECIAL = 5, // a = GLUT special key, b = 1 down, 0 up
    DEMO_MOUSE = 6,   // a = button, b = GLUT state
    DEMO_MOTION = 7,  // a, b = offset from the window centre (game) or position in 1/10000 of
                      // the window (menu); c = 1 in the game
};

struct DemoEvent {
    DemoEventType type = DEMO_IDLE;
    int64_t a = 0;
    int64_t b = 0;
    int64_t c = 0;
};

struct Demo {
    uint32_t level_checksum = 0;
    int64_t frequency = 0;     // performance-counter ticks per second of the recording
    int64_t start_counter = 0; // the counter when the recording started
    int64_t start_calendar = 0;
    std::vector<DemoEvent> events;
};

// The bytes of a demo file.
std::vector<uint8_t> encode_demo(const Demo& demo);

// Reads a demo file's bytes: false with a one-line reason when they are not a whole demo of this
// version (recorded on any level; the caller compares the checksum).
bool decode_demo(const uint8_t* data, size_t size, Demo& demo, std::string& error);

// A checksum of the level table, so that a demo recorded on another level is refused.
uint32_t level_table_checksum();

uint32_t crc32_of(const uint8_t* data, size_t size);
