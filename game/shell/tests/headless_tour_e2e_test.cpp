// SPDX-License-Identifier: MIT
// The whole game with no window and no GL: the build's tour demo played through the modes'
// headless callbacks and the gameplay tick ends won, with the very line the real program prints
// when it replays the same demo in a window.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/shell/demo/demo.h"
#include "game/shell/modes.h"
#include "game/shell/timing.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The tour replayed headless, once for the whole program: the game's state is global.
const std::string& headless_tour_line() {
    static const std::string line = [] {
        // No display to open a window on, should anything try.
        unsetenv("DISPLAY");
        setenv("ZELVO_OUTPUT", "null", 1);
        const std::string run = std::string(DH_BUILD_DIR) + "/run";
        if (chdir(run.c_str()) != 0) return std::string("no folder " + run);
        start_timers();
        start_sound();
        build_level_scene();
        show_screen(SCREEN_MAIN);
        set_game_mode(MODE_MENU);
        Demo demo;
        std::string error;
        if (!load_demo("demos/tour.dem", demo, error)) return error;
        return play_demo_headless(demo);
    }();
    return line;
}

TEST(HeadlessTour, TheTourPlaysThroughTheTickWithNoWindowAndEndsWon) {
    const std::string& line = headless_tour_line();
    EXPECT_EQ(line.rfind("demo: ", 0), 0u) << line;
    EXPECT_NE(line.find("hero 16 hit points"), std::string::npos) << line;
    EXPECT_NE(line.find(", won"), std::string::npos) << line;
    // Nothing was given a GL object.
    for (const Surface& s : scene.surfaces) {
        EXPECT_TRUE(s.display_lists.empty()) << s.name;
        EXPECT_EQ(s.lightmap_texture, 0u) << s.name;
    }
    for (const Monster& m : scene.figures)
        EXPECT_TRUE(m.display_lists.empty()) << m.name;
}

TEST(HeadlessTour, TheRealProgramEndsTheSameDemoWithTheSameLine) {
    const std::string headless = headless_tour_line();
    VirtualDisplay display("320x240x24");
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    TempDir dir;
    copy_game_run_dir(dir.path());
    Process game({std::string(DH_BUILD_DIR) + "/bin/durnhold", "-timedemo", "demos/tour.dem"},
                 dir.path(), {"DISPLAY=" + display.name(), "ZELVO_OUTPUT=null"});
    const ProcessResult r = game.wait(600s);
    ASSERT_TRUE(r.exited && r.exit_code == 0) << r.err;
    std::istringstream out(r.out);
    std::string windowed;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("demo: ", 0) == 0) windowed = line;
    EXPECT_EQ(windowed, headless);
}

} // namespace
