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
    int culling = -1;       // -culling off|frustum|cells: 0, 1, 2
};

// False with a one-line message for an option without its value, an unknown render path or
// culling;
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

// False with a one-line message when no demo can be written at path (its folder missing, not a
// folder, or not writable); checked before the game starts, leaves nothing behind.
bool check_record_path(const std::string& path, std::string& error);

// Starts recording into memory; events then go through record_and_dispatch (the window's events
// too, once glut_front records them).
void begin_recording(const std::string& path, int64_t counter, int64_t calendar, int64_t frequency);
void record_and_dispatch(const DemoEvent& event);
// The same to the modes' headless callbacks: a scripted play recorded with no window and no GL.
void record_and_dispatch_headless(const DemoEvent& event);
// The frame's clock event from the real readings: while recording, as the recording keeps them
// (no gap longer than a demo holds; see DemoClockKeeper).
DemoEvent frame_clock_reading(int64_t counter, int64_t calendar);
// Writes the recording into a file made exclusively beside FILE (no link followed, no existing
// file touched) and renames it into place; false with a one-line message when it cannot.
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

// Called after each frame a replay draws and shows, with the frame's number from 1: the viewer
// tools read the frames of a replay back through it.
extern void (*replay_frame_shown)(int64_t frame);
