// SPDX-License-Identifier: MIT
#include "game/shell/demo/demo.h"

#include "game/overlay/menu.h"
#include "game/render/frame.h"
#include "game/render/render_state.h"
#include "game/shell/comfort.h"
#include "game/shell/config.h"
#include "game/shell/frames.h"
#include "game/shell/input.h"
#include "game/shell/modes.h"
#include "game/shell/options.h"
#include "game/shell/startup.h"
#include "game/shell/timing.h"
#include "game/world/hero.h"
#include "game/world/scene.h"
#include "platform/clock.h"

#include "files/reading.h"
#include "files/writing.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Null unless set; play_demo calls it after every display event with the running display count.
void (*replay_frame_shown)(int64_t frame) = nullptr;

namespace {

constexpr unsigned char KEY_ESCAPE = 27;
constexpr int64_t FRACTION = 10000; // menu pointer positions, in parts of the window

// The perf clock source and calendar installed by begin_demo_clocks read these values, and each
// idle event overwrites them. Game time therefore comes only from the demo's readings.
int64_t frozen_counter = 0;
int64_t frozen_calendar = 0;
int64_t frozen_frequency = 1;
const PerfClockSource frozen{[] { return frozen_frequency; }, [] { return frozen_counter; }};

// recording and recorded are shared by begin_recording, the record_and_dispatch pair and
// finish_recording. The replay functions also reuse recorded so the summary can take its start
// counter.
bool recording = false;
Demo recorded;
DemoClockKeeper clock_keeper{1, 0, 0};
std::string record_path;
int64_t display_count = 0;

double median_of(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

} // namespace

bool parse_demo_options(int argc, char** argv, DemoOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only these five options take a value. Every other argument is skipped on its own.
        const bool takes_value = arg == "-record" || arg == "-playdemo" || arg == "-timedemo" ||
                                 arg == "-renderpath" || arg == "-culling";
        // Whatever GLUT left and is not ours is ignored, as the game always did.
        if (!takes_value) continue;
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        // Consumes the value with ++i, so a value that looks like an option is never read as one.
        const std::string value = argv[++i];
        if (arg == "-record") {
            o.record = value;
        } else if (arg == "-renderpath") {
            const char* paths[] = {"arrays", "immediate", "buffers", "lists"};
            const auto at = std::find(std::begin(paths), std::end(paths), value);
            if (at == std::end(paths)) {
                error =
                    "unknown render path \"" + value + "\" (arrays, immediate, buffers or lists)";
                return false;
            }
            // The table position is the value. Paths 0 to 2 are used directly, while "lists"
            // becomes vertex arrays with display lists on, so reordering the table changes the
            // meaning.
            const int index = static_cast<int>(at - std::begin(paths));
            o.render_path = index == 3 ? DRAW_VERTEX_ARRAYS : index;
            o.display_lists = index == 3 ? 1 : 0;
        } else if (arg == "-culling") {
            const char* kinds[] = {"off", "frustum", "cells"};
            const auto at = std::find(std::begin(kinds), std::end(kinds), value);
            if (at == std::end(kinds)) {
                error = "unknown culling \"" + value + "\" (off, frustum or cells)";
                return false;
            }
            // off, frustum and cells become 0, 1 and 2 in table order.
            o.culling = static_cast<int>(at - std::begin(kinds));
        } else {
            // This covers -playdemo and -timedemo. A later one replaces an earlier one, and only
            // -timedemo sets timed.
            o.play = value;
            o.timed = arg == "-timedemo";
        }
    }
    // Tested after all arguments, so the order of -record and -playdemo on the command line does
    // not matter.
    if (!o.record.empty() && !o.play.empty()) {
        error = "a demo cannot be recorded while another plays";
        return false;
    }
    return true;
}

bool load_demo(const std::string& path, Demo& demo, std::string& error) {
    // Demos are small; anything much larger is not one.
    constexpr uint64_t LIMIT = 256 << 20;
    std::vector<uint8_t> bytes;
    std::string reason;
    bool opened = false;
    if (!read_outside_file(path, LIMIT, bytes, reason, &opened)) {
        // When the file opened but reading still failed, the failure is reported as the size
        // limit.
        error = "demo \"" + path + "\": " +
                (opened ? "too large to be a demo (" + reason + ")"
                        : "cannot open it (" + reason + ")");
        return false;
    }
    std::string why;
    if (!decode_demo(bytes.data(), bytes.size(), demo, why)) {
        error = "demo \"" + path + "\": " + why;
        return false;
    }
    // A demo made against a different level table is refused before any event plays.
    if (demo.level_checksum != level_table_checksum()) {
        error = "demo \"" + path + "\": recorded on another level";
        return false;
    }
    return true;
}

// Installs the frozen clocks before start_timers, so the timers begin from the demo's own start
// reading rather than the real clock.
void begin_demo_clocks(int64_t counter, int64_t calendar, int64_t frequency) {
    frozen_counter = counter;
    frozen_calendar = calendar;
    frozen_frequency = frequency;
    set_perf_clock_source(&frozen);
    set_calendar_source([] { return frozen_calendar; });
    start_timers();
}

namespace {

void dispatch_to(const CallbackSet& s, const DemoEvent& e) {
    switch (e.type) {
    case DEMO_IDLE:
        // The frozen readings are set, and the sources installed again, before idle runs, so the
        // idle step sees exactly the recorded time.
        frozen_counter = e.a;
        frozen_calendar = e.b;
        set_perf_clock_source(&frozen);
        set_calendar_source([] { return frozen_calendar; });
        if (s.idle) s.idle();
        break;
    case DEMO_DISPLAY:
        ++display_count;
        if (s.display) s.display();
        break;
    case DEMO_RESHAPE:
        if (s.reshape) s.reshape(static_cast<int>(e.a), static_cast<int>(e.b));
        break;
    case DEMO_KEY:
        // b = 1 means pressed and b = 0 means released. Any other value calls nothing.
        if (e.b == 1 && s.keyboard) s.keyboard(static_cast<unsigned char>(e.a), 0, 0);
        if (e.b == 0 && s.keyboard_up) s.keyboard_up(static_cast<unsigned char>(e.a), 0, 0);
        break;
    case DEMO_SPECIAL:
        if (e.b == 1 && s.special) s.special(static_cast<int>(e.a), 0, 0);
        if (e.b == 0 && s.special_up) s.special_up(static_cast<int>(e.a), 0, 0);
        break;
    case DEMO_MOUSE:
        if (s.mouse) s.mouse(static_cast<int>(e.a), static_cast<int>(e.b), 0, 0);
        break;
    case DEMO_MOTION:
        if (!s.passive_motion) break;
        // With c = 1, the values are pixels from the window centre, as turn_to sends them.
        // Otherwise they are fractions of the window. For example, a = 5000 in an 800-pixel-wide
        // window gives x = 400.
        if (e.c == 1)
            s.passive_motion(window_center_x + static_cast<int>(e.a),
                             window_center_y + static_cast<int>(e.b));
        else
            s.passive_motion(static_cast<int>(e.a * window_width / FRACTION),
                             static_cast<int>(e.b * window_height / FRACTION));
        break;
    }
}

} // namespace

void dispatch_demo_event(const DemoEvent& e) {
    // The callback set is chosen by game_mode at each event, so a mode change applies from the
    // next event.
    dispatch_to(callback_set(game_mode), e);
}

void begin_recording(const std::string& path, int64_t counter, int64_t calendar,
                     int64_t frequency) {
    recording = true;
    record_path = path;
    recorded = Demo{};
    // Stores the level checksum that load_demo compares, and the comfort settings that replays
    // restore.
    recorded.level_checksum = level_table_checksum();
    recorded.frequency = frequency;
    recorded.start_counter = counter;
    recorded.start_calendar = calendar;
    recorded.settings = comfort_lines(comfort);
    clock_keeper = DemoClockKeeper(frequency, counter, calendar);
    display_count = 0;
    // Live play during a recording also runs on the frozen clocks, fed by the idle events it
    // records.
    begin_demo_clocks(counter, calendar, frequency);
}

DemoEvent frame_clock_reading(int64_t counter, int64_t calendar) {
    // Without a recording, the raw readings pass straight through as an idle event. Otherwise the
    // keeper set up by begin_recording produces the event.
    if (!recording) return {DEMO_IDLE, counter, calendar, 0};
    return clock_keeper.reading(counter, calendar);
}

void record_and_dispatch(const DemoEvent& e) {
    // The event is stored before it is dispatched, so the file holds exactly what the game
    // received.
    if (recording) recorded.events.push_back(e);
    dispatch_demo_event(e);
}

void record_and_dispatch_headless(const DemoEvent& e) {
    if (recording) recorded.events.push_back(e);
    dispatch_to(headless_callback_set(game_mode), e);
}

bool check_record_path(const std::string& path, std::string& error) {
    std::string why;
    // Tried before recording begins, so an unwritable path is known before any play.
    if (kept_file_writable(path, why)) return true;
    error = "cannot write the demo \"" + path + "\": " + why;
    return false;
}

bool finish_recording(std::string& error) {
    if (!recording) return true;
    // The recording is cleared first, so a failed write still ends it; the events stay in
    // recorded.
    recording = false;
    const std::vector<uint8_t> bytes = encode_demo(recorded);
    std::string why;
    if (write_kept_file(record_path, bytes.data(), bytes.size(), why)) return true;
    error = "cannot write the demo \"" + record_path + "\": " + why;
    return false;
}

std::string demo_summary() {
    int alive = 0;
    for (const Monster& m : scene.figures)
        if (m.state[ST_DEATH] == 0 && m.state[ST_KILLED] == 0) ++alive;
    const char* stand = "playing";
    // "won" takes precedence over "dead" when both hold.
    if (game_mode == MODE_MENU && start_menu.screen == SCREEN_END)
        stand = "won";
    else if (hero.state[ST_DEATH] != 0 || hero.state[ST_KILLED] != 0)
        stand = "dead";
    // Game seconds from the demo's start counter to now. It is 0 while the perf frequency is not
    // positive.
    const double seconds = perf_frequency > 0 ? seconds_since(recorded.start_counter, perf_now) : 0;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "demo: " << display_count << " frames, " << seconds << " game seconds, hero "
         << hero.hit_points << " hit points at (" << hero.position.x << ", " << hero.position.y
         << ", " << hero.position.z << "), " << alive << " figures alive, " << stand;
    return line.str();
}

void play_demo(const Demo& demo, bool timed) {
    recorded = demo; // the summary counts from its start
    // Saving options is switched off for the whole replay.
    options_save_enabled = false;
    // The demo turns and sounds as it was recorded, whatever the file says now.
    parse_comfort_lines(demo.settings, comfort);
    apply_comfort_settings();
    begin_demo_clocks(demo.start_counter, demo.start_calendar, demo.frequency);
    display_count = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point last_frame = started;
    std::vector<double> frame_ms;
    surfaces_drawn = 0;
    // Each event is copied because reshape events are changed before dispatch.
    for (DemoEvent e : demo.events) {
        // Stops at the Escape press that ended the game when recorded; later events are not
        // played.
        if (e.type == DEMO_KEY && e.a == KEY_ESCAPE && e.b == 1 && escape_ends_the_game())
            break; // the recording ended
        if (e.type == DEMO_IDLE) {
            glutMainLoopEvent(); // the window's own events, answered by the stand-ins
            if (!timed) {
                // No gap in a demo is longer than DEMO_MAX_GAP_SECONDS; the window is answered
                // while the replay waits.
                const double due = static_cast<double>(e.a - demo.start_counter) /
                                   static_cast<double>(demo.frequency);
                const Clock::time_point until =
                    started +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
                while (Clock::now() < until) {
                    std::this_thread::sleep_until(
                        std::min(until, Clock::now() + std::chrono::milliseconds(50)));
                    glutMainLoopEvent();
                }
            }
        }
        if (e.type == DEMO_RESHAPE) {
            // The replay uses the window's current size, not the recorded one.
            e.a = glutGet(GLUT_WINDOW_WIDTH);
            e.b = glutGet(GLUT_WINDOW_HEIGHT);
        }
        dispatch_demo_event(e);
        if (timed && e.type == DEMO_DISPLAY) {
            // Waits on render_finish before taking the time, so each frame's time covers its
            // drawing.
            render_finish();
            const Clock::time_point now = Clock::now();
            frame_ms.push_back(std::chrono::duration<double, std::milli>(now - last_frame).count());
            last_frame = now;
        }
        if (replay_frame_shown && e.type == DEMO_DISPLAY) replay_frame_shown(display_count);
    }
    std::cout << demo_summary() << '\n';
    if (timed) {
        // Measured from the start to the last displayed frame, so time after the final frame is
        // not counted.
        const double seconds = std::chrono::duration<double>(last_frame - started).count();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "timedemo: " << frame_ms.size() << " frames in " << seconds << " seconds, "
             << (seconds > 0 ? static_cast<double>(frame_ms.size()) / seconds : 0.0)
             << " frames per second, median " << median_of(frame_ms, 0.5) << " ms, 99th percentile "
             << median_of(frame_ms, 0.99) << " ms, "
             << (frame_ms.empty()
                     ? 0.0
                     : static_cast<double>(surfaces_drawn) / static_cast<double>(frame_ms.size()))
             << " surfaces per frame";
        std::cout << line.str() << '\n';
    }
    std::cout.flush();
    // The process ends after the report; the replay runs once.
    quit_game();
}

// Unlike play_demo, it applies no comfort settings, never waits or handles the window, keeps
// recorded reshape sizes and uses the headless callbacks; the summary is returned instead of
// printed.
std::string play_demo_headless(const Demo& demo) {
    recorded = demo;
    options_save_enabled = false;
    parse_comfort_lines(demo.settings, comfort); // turns as it was recorded
    begin_demo_clocks(demo.start_counter, demo.start_calendar, demo.frequency);
    display_count = 0;
    for (const DemoEvent& e : demo.events) {
        if (e.type == DEMO_KEY && e.a == KEY_ESCAPE && e.b == 1 && escape_ends_the_game())
            break; // the recording ended
        dispatch_to(headless_callback_set(game_mode), e);
    }
    return demo_summary();
}
