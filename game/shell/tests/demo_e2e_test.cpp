// SPDX-License-Identifier: MIT
// Demos with the real durnhold binary under a private Xvfb: the build's tour ends won in every
// render path; a replay gives the same line every time, also on a busy machine; a recording made
// with xdotool replays to the state it ended in; damaged and foreign demos are refused in one
// line; and the watch demo shows the teletubbies walking while the hero stands still.
#include "game/shell/demo/demo_file.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string GAME = std::string(DH_BUILD_DIR) + "/bin/durnhold";

std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The lines of standard output that a demo ends with.
std::string demo_lines(const std::string& out) {
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("demo: ", 0) == 0 || line.rfind("timedemo: ", 0) == 0) lines += line + "\n";
    return lines;
}

class Demos : public testing::Test {
  protected:
    // A small screen: every frame is drawn, and quickly.
    VirtualDisplay display{"320x240x24"};
    TempDir dir;

    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "Xvfb did not start";
        copy_game_run_dir(dir.path());
        ASSERT_TRUE(fs::exists(dir.path() + "/demos/tour.dem"));
    }
    std::vector<std::string> env() const {
        return {"DISPLAY=" + display.name(), "ZELVO_OUTPUT=null"};
    }
    ProcessResult run(const std::vector<std::string>& args, std::chrono::seconds limit = 600s) {
        std::vector<std::string> argv{GAME};
        argv.insert(argv.end(), args.begin(), args.end());
        Process game(argv, dir.path(), env());
        return game.wait(limit);
    }
};

class TourPaths : public Demos, public testing::WithParamInterface<const char*> {};

TEST_P(TourPaths, TheTourEndsWon) {
    const ProcessResult r = run({"-timedemo", "demos/tour.dem", "-renderpath", GetParam()});
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lines = demo_lines(r.out);
    EXPECT_NE(lines.find("hero 16 hit points"), std::string::npos) << lines;
    EXPECT_NE(lines.find(", won\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("timedemo: "), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Every, TourPaths,
                         testing::Values("arrays", "immediate", "buffers", "lists"));

TEST_F(Demos, AReplayGivesTheSameLineEveryTimeAlsoOnABusyMachine) {
    const ProcessResult first = run({"-timedemo", "demos/watch.dem"});
    ASSERT_TRUE(first.exited && first.exit_code == 0) << first.err;
    const std::string expected = demo_lines(first.out).substr(0, demo_lines(first.out).find('\n'));
    EXPECT_NE(expected.find("playing"), std::string::npos) << expected;
    // The same again, at the recorded pace, while two busy loops hold both cores.
    Process busy1({"/bin/sh", "-c", "while :; do :; done"}, dir.path());
    Process busy2({"/bin/sh", "-c", "while :; do :; done"}, dir.path());
    const ProcessResult again = run({"-playdemo", "demos/watch.dem"});
    kill(busy1.pid(), SIGKILL);
    kill(busy2.pid(), SIGKILL);
    ASSERT_TRUE(again.exited && again.exit_code == 0) << again.err;
    EXPECT_EQ(demo_lines(again.out), expected + "\n");
}

TEST_F(Demos, DamagedAndForeignDemosAreRefusedInOneLine) {
    const std::vector<uint8_t> good = bytes_of(dir.path() + "/demos/watch.dem");
    ASSERT_GT(good.size(), 100u);
    Demo foreign;
    std::string error;
    ASSERT_TRUE(decode_demo(good.data(), good.size(), foreign, error)) << error;
    foreign.level_checksum ^= 1;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto damaged = good;
    damaged[good.size() / 2] ^= 1;
    auto version = good;
    version[8] = 9;
    // A whole demo whose clock then stands still for a year: no replay waits for it.
    Demo stalled = foreign;
    stalled.level_checksum ^= 1;
    for (auto e = stalled.events.rbegin(); e != stalled.events.rend(); ++e)
        if (e->type == DEMO_IDLE) {
            e->a += 365LL * 86400 * stalled.frequency;
            break;
        }
    const Case cases[] = {
        {"damaged.dem", damaged, "damaged (its checksum does not match)"},
        {"truncated.dem",
         {good.begin(), good.begin() + good.size() / 3},
         "damaged (its checksum does not match)"},
        {"version.dem", version, "version 9, this game plays version 2"},
        {"foreign.dem", encode_demo(foreign), "recorded on another level"},
        {"stalled.dem", encode_demo(stalled),
         "damaged (a gap of more than 10 seconds between two frames)"},
        {"sound.dem", bytes_of(dir.path() + "/hit.wav"), "not a demo file"},
    };
    for (const Case& c : cases) {
        write_bytes(dir.path() + "/" + c.name, c.bytes);
        const ProcessResult r = run({"-playdemo", c.name}, 60s);
        ASSERT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.err, std::string("ERROR: demo \"") + c.name + "\": " + c.reason + "\n")
            << c.name;
    }
    const ProcessResult missing = run({"-timedemo", "nowhere.dem"}, 60s);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "ERROR: demo \"nowhere.dem\": cannot open it (no such file)\n");
}

TEST_F(Demos, ARecordingMadeWithTheKeysReplaysToItsState) {
    Process game({GAME, "-record", "mine.dem"}, dir.path(), env());
    // The menu is up once the window shows something.
    ASSERT_TRUE(wait_until(
        [&] {
            return !game.running() ||
                   std::atof(display
                                 .run("/usr/bin/import -window root png:- | /usr/bin/convert "
                                      "png:- -format '%[fx:mean]' info:")
                                 .c_str()) > 0.05;
        },
        120s));
    display.run("xdotool mousemove 160 120 key Return sleep 1 keydown w sleep 1 keyup w "
                "mousemove_relative 15 0 keydown d sleep 0.5 keyup d click 1 sleep 1 "
                "key g key space sleep 1 key Escape");
    const ProcessResult recorded = game.wait(120s);
    ASSERT_TRUE(recorded.exited && recorded.exit_code == 0) << recorded.err;
    const std::string state = demo_lines(recorded.out);
    ASSERT_NE(state.find("demo: "), std::string::npos) << recorded.out;
    // The hero walked: not at the start any more.
    EXPECT_EQ(state.find("at (0.00, 0.00, 7.00)"), std::string::npos) << state;

    const ProcessResult replayed = run({"-playdemo", "mine.dem"});
    ASSERT_TRUE(replayed.exited && replayed.exit_code == 0) << replayed.err;
    EXPECT_EQ(demo_lines(replayed.out), state);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".kept-"), std::string::npos) << e.path();
}

// Mouse look measures each pointer event from the window's centre. When the game mode begins the
// pointer is still where the menu left it (on Start, or wherever it was on the controls screen):
// that first event only brings it back to the centre, and only later moves turn the view.
TEST_F(Demos, TheFirstPointerMoveAfterEnteringTheGameDoesNotThrowTheView) {
    Process game({GAME, "-record", "look.dem"}, dir.path(), env());
    ASSERT_TRUE(wait_until(
        [&] {
            return !game.running() ||
                   std::atof(display
                                 .run("/usr/bin/import -window root png:- | /usr/bin/convert "
                                      "png:- -format '%[fx:mean]' info:")
                                 .c_str()) > 0.05;
        },
        120s));
    // Start sits right of and below the centre (160, 120) of this 320x240 window; the controls
    // screen is left with the pointer in the top left corner. Each move in the game is to a
    // place, so that its distance from the centre does not depend on when the warp came.
    display.run("xdotool mousemove 256 132 sleep 0.5 click 1 sleep 0.5 "
                "mousemove 266 132 sleep 0.3 mousemove 170 120 sleep 0.3 "
                "key F1 sleep 0.3 mousemove 20 20 sleep 0.3 key F1 sleep 0.3 "
                "mousemove 20 30 sleep 0.3 mousemove 160 130 sleep 0.3 key Escape");
    const ProcessResult recorded = game.wait(120s);
    ASSERT_TRUE(recorded.exited && recorded.exit_code == 0) << recorded.err;
    const std::vector<uint8_t> bytes = bytes_of(dir.path() + "/look.dem");
    Demo look;
    std::string error;
    ASSERT_TRUE(decode_demo(bytes.data(), bytes.size(), look, error)) << error;
    // The turns the game took (pointer events in the game mode, against the centre).
    int64_t across = 0, down = 0, largest = 0;
    for (const DemoEvent& e : look.events) {
        if (e.type != DEMO_MOTION || e.c != 1) continue;
        across += e.a;
        down += e.b;
        largest = std::max({largest, std::abs(e.a), std::abs(e.b)});
    }
    EXPECT_LE(largest, 10) << "a pointer event turned the view from where the menu left it";
    EXPECT_EQ(across, 10) << "the second move to the right turns the view";
    EXPECT_EQ(down, 10) << "the second move down tips it";
}

// A recording that cannot be written is refused before the play, in one line; one whose folder
// goes away during the play ends with exit code 1.
TEST_F(Demos, ARecordingThatCannotBeWrittenIsNotCalledGood) {
    for (const char* path : {"nowhere/mine.dem", "hit.wav/mine.dem"}) {
        const ProcessResult r = run({"-record", path}, 60s);
        ASSERT_TRUE(r.exited) << path;
        EXPECT_EQ(r.exit_code, 1) << path;
        EXPECT_EQ(r.err.rfind(std::string("ERROR: cannot write the demo \"") + path + "\": ", 0),
                  0u)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    fs::create_directory(dir.path() + "/sub");
    Process game({GAME, "-record", "sub/mine.dem"}, dir.path(), env());
    ASSERT_TRUE(wait_until(
        [&] {
            return !game.running() ||
                   std::atof(display
                                 .run("/usr/bin/import -window root png:- | /usr/bin/convert "
                                      "png:- -format '%[fx:mean]' info:")
                                 .c_str()) > 0.05;
        },
        120s));
    fs::remove_all(dir.path() + "/sub");
    display.run("xdotool mousemove 160 120 key Escape");
    const ProcessResult lost = game.wait(120s);
    ASSERT_TRUE(lost.exited) << lost.err;
    EXPECT_EQ(lost.exit_code, 1) << lost.out;
    EXPECT_NE(lost.err.find("ERROR: cannot write the demo \"sub/mine.dem\""), std::string::npos)
        << lost.err;
}

TEST_F(Demos, TeletubbiesWalkWhileTheHeroStandsStill) {
    // The watch demo stands still from its last input on; find when that is.
    const std::vector<uint8_t> bytes = bytes_of(dir.path() + "/demos/watch.dem");
    Demo watch;
    std::string error;
    ASSERT_TRUE(decode_demo(bytes.data(), bytes.size(), watch, error)) << error;
    int64_t last_input = 0, now = watch.start_counter;
    for (const DemoEvent& e : watch.events) {
        if (e.type == DEMO_IDLE) now = e.a;
        if (e.type != DEMO_IDLE && e.type != DEMO_DISPLAY && e.type != DEMO_RESHAPE)
            last_input = now;
    }
    const double still_from = static_cast<double>(last_input - watch.start_counter) /
                              static_cast<double>(watch.frequency);
    const double ends =
        static_cast<double>(now - watch.start_counter) / static_cast<double>(watch.frequency);
    ASSERT_GT(ends - still_from, 20.0);

    Process game({GAME, "-playdemo", "demos/watch.dem"}, dir.path(), env());
    const auto started = std::chrono::steady_clock::now();
    // The replay keeps the recorded pace: a few seconds into the still part, the picture still
    // changes as the teletubbies walk.
    std::this_thread::sleep_until(started + std::chrono::duration<double>(still_from + 6));
    ASSERT_TRUE(game.running()) << game.err_so_far();
    const std::string shots = dir.path() + "/";
    display.run("/usr/bin/import -window root " + shots + "still_0.png");
    long most = 0;
    for (int i = 1; i <= 10 && most < 200; ++i) {
        std::this_thread::sleep_for(500ms);
        display.run("/usr/bin/import -window root " + shots + "still_n.png");
        most = std::max(most, std::atol(display
                                            .run("/usr/bin/compare -metric AE -fuzz 10% " + shots +
                                                 "still_0.png " + shots + "still_n.png null: 2>&1")
                                            .c_str()));
    }
    EXPECT_GE(most, 200);
    const ProcessResult r = game.wait(120s);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0);
    // And the hero was standing: where the recording left him.
    EXPECT_NE(demo_lines(r.out).find("at (-14.01, 0.00, 19.72)"), std::string::npos) << r.out;
}

} // namespace
