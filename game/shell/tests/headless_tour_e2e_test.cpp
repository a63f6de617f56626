// SPDX-License-Identifier: MIT
// The whole game with no window and no GL: the build's tour demo played through the modes'
// headless callbacks and the gameplay tick ends won, with the very line the real program prints
// when it replays the same demo in a window.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/render/render_state.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/modes.h"
#include "game/shell/options.h"
#include "game/shell/timing.h"
#include "game/sound/sound.h"
#include "game/world/hero.h"
#include "game/world/scene.h"
#include "tests/support/process.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

// GL entry points the headless paths must not reach (F3, F6 and a level build would): called
// from the game's code in this program, they land here instead of in the GL library.
int gl_calls = 0;
extern "C" {
GLAPI void GLAPIENTRY glPolygonMode(GLenum, GLenum) {
    ++gl_calls;
}
GLAPI void GLAPIENTRY glGenTextures(GLsizei, GLuint*) {
    ++gl_calls;
}
GLAPI GLuint GLAPIENTRY glGenLists(GLsizei) {
    ++gl_calls;
    return 0;
}
}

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
    EXPECT_EQ(gl_calls, 0);
}

// The figures alive in the scene.
int alive() {
    int n = 0;
    for (const Monster& m : scene.figures)
        n += m.state[ST_DEATH] == 0 && m.state[ST_KILLED] == 0;
    return n;
}

TEST(HeadlessTour, FunctionKeysAndTheRestartAfterDeathNeedNoWindow) {
    ASSERT_NE(headless_tour_line().find(", won"), std::string::npos);
    const int32_t wire = wireframe, path = render_path;
    const size_t figures = scene.figures.size(); // the dead have left the scene
    // From the end screen back into the game, F3 and F6, then a hero killed by the next tick:
    // dying takes 2 + 5 seconds, then the start menu comes with the level built afresh.
    Demo demo;
    demo.frequency = 60;
    demo.events = {
        {DEMO_KEY, 13, 1, 0}, {DEMO_SPECIAL, GLUT_KEY_F3, 1, 0}, {DEMO_SPECIAL, GLUT_KEY_F6, 1, 0}};
    for (int64_t frame = 1; frame <= 9 * 60; ++frame) {
        demo.events.push_back({DEMO_IDLE, frame, 0, 0});
        demo.events.push_back({DEMO_DISPLAY, 0, 0, 0});
    }
    hero.state[ST_KILLED] = 1;
    const std::string line = play_demo_headless(demo);
    EXPECT_EQ(wireframe, (wire + 1) % 2);
    EXPECT_EQ(render_path, (path + 1) % 3);
    EXPECT_EQ(game_mode, MODE_MENU) << line;
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
    EXPECT_EQ(hero.state[ST_DEATH], 0);
    // A new level: the figures the tour killed are back.
    EXPECT_GT(scene.figures.size(), figures);
    EXPECT_EQ(alive(), static_cast<int>(scene.figures.size()));
    EXPECT_EQ(gl_calls, 0);
    for (const Surface& s : scene.surfaces)
        EXPECT_TRUE(s.display_lists.empty()) << s.name;
}

// A recording that went through the options screen: its Escape there went back, so the replay
// goes on past it, changes the settings as the recording did, and keeps them to itself.
TEST(HeadlessTour, AnEscapeOnTheOptionsScreenDoesNotEndTheReplay) {
    ASSERT_NE(headless_tour_line().find(", won"), std::string::npos);
    const ComfortSettings before = comfort;
    Demo demo;
    demo.frequency = 60;
    demo.settings = comfort_lines(before);
    // Into the game, F1 for the controls, O for the options, one step up the mouse sensitivity,
    // Escape back to the controls, F1 back into the game.
    for (const DemoEvent& e : std::vector<DemoEvent>{{DEMO_KEY, 13, 1, 0},
                                                     {DEMO_SPECIAL, GLUT_KEY_F1, 1, 0},
                                                     {DEMO_KEY, 'o', 1, 0},
                                                     {DEMO_SPECIAL, GLUT_KEY_RIGHT, 1, 0},
                                                     {DEMO_KEY, 27, 1, 0},
                                                     {DEMO_SPECIAL, GLUT_KEY_F1, 1, 0}}) {
        demo.events.push_back(e);
        demo.events.push_back({DEMO_IDLE, static_cast<int64_t>(demo.events.size()), 0, 0});
    }
    play_demo_headless(demo);
    EXPECT_EQ(game_mode, MODE_GAME);
    EXPECT_FLOAT_EQ(comfort.mouse_sensitivity, before.mouse_sensitivity * 1.4f);
    EXPECT_EQ(options_status(), "") << "a replay saves nothing";
    comfort = before;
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
