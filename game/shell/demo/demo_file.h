// SPDX-License-Identifier: MIT
// Demo files: a recording of one game's input and clock readings, event by event, that the game
// replays exactly. The format is ours: a header (magic, version, level checksum, the clocks at
// the start, the comfort settings it was played with), the events as compact varints, and a
// CRC-32 of all of it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t DEMO_VERSION = 2;
// The longest settings text a demo may carry.
constexpr size_t DEMO_SETTINGS_LIMIT = 4096;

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
    std::string settings; // the comfort settings as configuration lines (comfort_lines)
    std::vector<DemoEvent> events;
};

// The longest wait between two frames a demo holds: a replay never sleeps longer than this, and a
// longer gap in a file means it is damaged.
constexpr int64_t DEMO_MAX_GAP_SECONDS = 10;
// The same in counter ticks (saturating).
int64_t demo_max_gap_ticks(int64_t frequency);

// The clock readings a recording keeps, frame by frame: a gap longer than a demo may hold (the
// machine stopped or suspended) is kept as the longest one, and from then on every reading is
// shifted by what was left out; neither clock is kept running backwards. The game sees the kept
// readings, so the replay gives what the recording gave.
class DemoClockKeeper {
  public:
    DemoClockKeeper(int64_t frequency, int64_t counter, int64_t calendar);
    DemoEvent reading(int64_t counter, int64_t calendar);

  private:
    int64_t max_gap_;
    int64_t last_counter_, last_calendar_;
    int64_t left_out_ = 0;
};

// The bytes of a demo file.
std::vector<uint8_t> encode_demo(const Demo& demo);

// Reads a demo file's bytes: false with a one-line reason when they are not a whole demo of this
// version (recorded on any level; the caller compares the checksum).
bool decode_demo(const uint8_t* data, size_t size, Demo& demo, std::string& error);

// A checksum of the level table, so that a demo recorded on another level is refused.
uint32_t level_table_checksum();

uint32_t crc32_of(const uint8_t* data, size_t size);
