// SPDX-License-Identifier: MIT
// Demos in the running game: recording a play's input and clock readings, replaying it exactly
// (at the recorded pace, as fast as frames can be drawn, or with no window at all), and the one
// dispatcher through which replays, recordings and scripted plays send their events to the
// current mode's callbacks.
#pragma once

#include "game/shell/demo/demo_file.h"

#include <string>

// The game's own command-line options (GLUT has taken its own by then).
struct DemoOptions {
    std::string record;     // -record FILE
    std::string play;       // -playdemo FILE or -timedemo FILE
    bool timed = false;     // -timedemo
    int render_path = -1;   // -renderpath arrays|immediate|buffers|lists
    int display_lists = -1; // 1 for "lists"
};

// False with a one-line message for an option without its value or an unknown render path;
// arguments that are not these options are ignored.
bool parse_demo_options(int argc, char** argv, DemoOptions& options, std::string& error);

// Reads the demo to play: false with a one-line message when it is not one this game and this
// level can play.
bool load_demo(const std::string& path, Demo& demo, std::string& error);

// The events of a demo, as the mode's callbacks take them: clocks are frozen at each frame's
// reading, pointer motion is placed against this window's centre or size.
void dispatch_demo_event(const DemoEvent& event);

// From here on the performance counter and the calendar return these values until the next
// frame's readings, and every game timer starts at this counter.
void begin_demo_clocks(int64_t counter, int64_t calendar, int64_t frequency);

// Starts recording into memory; events then go through record_and_dispatch (the window's events
// too, once glut_front records them).
void begin_recording(const std::string& path, int64_t counter, int64_t calendar, int64_t frequency);
void record_and_dispatch(const DemoEvent& event);
// Writes the recording under a temporary name beside the file and renames it into place.
bool finish_recording(std::string& error);

// One line: frames, game seconds, the hero's hit points, figures alive, won, dead or playing.
std::string demo_summary();

// Replays the demo from the state the start-up left (level built, start menu shown), then ends
// the process: the summary line on standard output (timed: frames, seconds, frames per second,
// median and 99th-percentile frame time) and exit code 0.
// The window's own events must be ignored meanwhile (glut_front).
[[noreturn]] void play_demo(const Demo& demo, bool timed);

// Replays the demo with no window and no GL, from the state the start-up left (the level built
// without GL objects, the start menu shown), through the modes' headless callbacks; returns the
// summary line.
std::string play_demo_headless(const Demo& demo);
