// SPDX-License-Identifier: MIT
// Whole games, played in-process as the program plays them: the real start-up, the level with
// its cached lightmaps, and the scripted player sending its keys, mouse turns, clicks and frames
// through the demo dispatcher to the mode's callbacks, on its own steady clocks. One game is won,
// one is lost on the lava.
#include "game/image/textures.h"
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/message_queue.h"
#include "game/play/movement.h"
#include "game/play/tick.h"
#include "game/play/weapons.h"
#include "game/render/frame.h"
#include "game/shell/config.h"
#include "game/shell/demo/autopilot.h"
#include "game/shell/demo/demo.h"
#include "game/shell/frames.h"
#include "game/shell/game_flow.h"
#include "game/shell/modes.h"
#include "game/shell/startup.h"
#include "game/shell/timing.h"
#include "game/shell/toggles.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FPS = Autopilot::FPS;
constexpr int W = 320, H = 240;
constexpr int64_t DAY = 1700000000;

std::vector<int> played;

bool door_closed() {
    for (const Surface& s : scene.surfaces)
        if (s.name == "wand32_2holztuerzu") return true;
    return false;
}

// How much redder than grey the view is along its left edge and down its middle: the game's
// frame drawn as the display draws it, read back before it is shown.
struct EdgeLight {
    double edge_redness = 0, middle_redness = 0;
};
EdgeLight edge_light() {
    render_clear();
    draw_game_view();
    std::vector<unsigned char> rgb(size_t(W) * H * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    auto redness = [&](int x, int y) {
        const unsigned char* p = &rgb[(size_t(y) * W + x) * 3];
        return p[0] - (p[1] + p[2]) / 2.0;
    };
    EdgeLight light;
    for (int y = H / 4; y < 3 * H / 4; ++y) {
        light.edge_redness += redness(1, y) / (H / 2);
        light.middle_redness += redness(W / 2, y) / (H / 2);
    }
    return light;
}

class Playthrough : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        int argc = 1;
        char name[] = "playthrough_e2e_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(W, H);
        glutCreateWindow("playthrough");
        // The game's data and the lightmap cache the end-to-end tests start from.
        ASSERT_EQ(chdir(DH_BUILD_DIR "/tests/warm_run"), 0);
        setenv("ZELVO_OUTPUT", "null", 1);
        set_sample_listener([](int slot) { played.push_back(slot); });
        initialise_game();
        build_level();
    }

    Autopilot pilot{dispatch_demo_event, DAY};

    void SetUp() override {
        // After a test that stopped half-way, back to the menu with a new level.
        if (game_mode != MODE_MENU) restart_after_death();
        show_screen(SCREEN_MAIN);
        set_game_mode(MODE_MENU);
        tick_input = {};
        move_keys_latched = 0;
        begin_demo_clocks(0, DAY, Autopilot::FREQUENCY);
        dispatch_demo_event({DEMO_RESHAPE, W, H, 0});
    }

    // The level as a new build has it.
    void expect_whole_level() {
        EXPECT_EQ(scene.figures.size(), 7u);
        EXPECT_EQ(scene.items.size(), 13u);
        EXPECT_TRUE(door_closed());
        for (const Prop& p : scene.props)
            if (p.name == "hebel1") {
                EXPECT_EQ(p.active, 1);
            }
        EXPECT_EQ(hero.hit_points, 16);
        EXPECT_EQ(hero.weapon, &short_sword);
        EXPECT_EQ(carry_state(deathbringer), 1);
    }
};

TEST_F(Playthrough, WonFromTheTeletubbiesSwordThroughTheDoorToTheFuerst) {
    played.clear();
    std::string failure;
    ASSERT_TRUE(play_winning_tour(pilot, failure)) << failure;
    // On the way: the Deathbringer taken, the door opened with its sound.
    EXPECT_EQ(hero.weapon, &deathbringer);
    EXPECT_FALSE(door_closed());
    EXPECT_NE(std::find(played.begin(), played.end(), SND_DOOR), played.end());

    // Won: the end screen in the menu mode; the Fuerst lies dead in the scene.
    ASSERT_EQ(game_mode, MODE_MENU);
    EXPECT_EQ(start_menu.screen, SCREEN_END);
    EXPECT_EQ(start_menu.background, texture_names_plain[TEX_ENDE_MENU]);
    const Monster* fuerst = nullptr;
    for (const Monster& m : scene.figures)
        if (m.name == "fuerstdf") fuerst = &m;
    ASSERT_NE(fuerst, nullptr);
    EXPECT_EQ(fuerst->state[ST_DEATH], 1);

    // Its Back button builds a whole new level.
    const MenuButton& back = start_menu.buttons[start_menu.first_shown_button()];
    pilot.menu_click(back.x, back.y);
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
    expect_whole_level();
    EXPECT_NE(scene.surfaces.front().lightmap_texture, 0u);
}

TEST_F(Playthrough, LostOnTheLava) {
    pilot.frames(FPS);
    pilot.key(13); // Enter
    ASSERT_EQ(game_mode, MODE_GAME);
    pilot.frames(FPS / 2);
    // God mode against the cave orcs and the Fuerst on the way; off once in the lava. The
    // Fuerst is left alone: killing him would win the game.
    pilot.key('g');
    pilot.spared = "fuerstdf";
    std::string stuck;
    ASSERT_TRUE(pilot.walk(WEST_WALK, 1, 9, stuck)) << stuck;
    ASSERT_TRUE(pilot.walk_to(37, -17, 0.5f))
        << "stuck at " << hero.position.x << ", " << hero.position.y << ", " << hero.position.z
        << " in mode " << game_mode << " with " << hero.hit_points << " hit points";
    pilot.frames(FPS);
    ASSERT_EQ(hero.state[ST_ON_LAVA], 1);
    pilot.key('g');
    pilot.frame(); // the tick switches it
    ASSERT_EQ(hero.state[ST_GOD_MODE], 0);

    // With the hurt flash on, a burn reddens the view's edges at once and as clearly a third of
    // a second later (when a player's eye may first look), then fades; it is gone before the
    // next burn. Redness is red above the mean of green and blue, 0 to 255.
    comfort.hurt_flash = true;
    const int before_burn = hero.hit_points;
    while (hero.hit_points == before_burn)
        pilot.frame();
    const double burnt = pilot.seconds();
    const struct { double at, redder_by; } flash[] = {{0.0, 100}, {0.3, 100}, {0.6, 30}};
    std::vector<EdgeLight> seen;
    for (double at : {0.0, 0.3, 0.6, 0.95}) {
        while (pilot.seconds() - burnt < at)
            pilot.frame();
        seen.push_back(edge_light());
    }
    comfort.hurt_flash = false;
    const EdgeLight& gone = seen.back();
    for (size_t i = 0; i < std::size(flash); ++i) {
        EXPECT_GT(seen[i].edge_redness - gone.edge_redness, flash[i].redder_by)
            << flash[i].at << " s after the burn";
        EXPECT_NEAR(seen[i].middle_redness, gone.middle_redness, 3) << flash[i].at;
    }

    // One point each full second, down to below 0.
    const double entered = pilot.seconds();
    int hit_points = hero.hit_points;
    double last_burn = -1;
    while (hero.state[ST_DEATH] == 0 && pilot.seconds() - entered < 30) {
        pilot.frame();
        if (hero.hit_points == hit_points) continue;
        // The last seconds of a fight leave their hits waiting in the alert queue, two seconds
        // each: the death must not wait behind them.
        if (hero.hit_points == 0)
            for (int hit : {5, 3, 7})
                post_alert("Hit: " + std::to_string(hit) + "    Monster: 2", 1.5f, 0.3f);
        EXPECT_EQ(hero.hit_points, hit_points - 1);
        if (last_burn >= 0) {
            EXPECT_GT(pilot.seconds() - last_burn, 1.0);
            EXPECT_LE(pilot.seconds() - last_burn, 1.0 + 1.5 / FPS);
        }
        last_burn = pilot.seconds();
        hit_points = hero.hit_points;
    }
    ASSERT_EQ(hero.state[ST_DEATH], 1);
    EXPECT_EQ(hero.hit_points, -1);
    const double died = pilot.seconds();

    // "You are dead!" after more than 2 s, the menu more than 5 s later.
    while (hero.state[ST_DEATH] == 1)
        pilot.frame();
    EXPECT_NEAR(pilot.seconds() - died, 2.0, 2.0 / FPS);
    ASSERT_FALSE(alert_queue.empty());
    EXPECT_EQ(alert_queue.back().text, "You are dead!");
    // It shows at once, at full brightness for its four seconds, until the restart.
    const double shown = pilot.seconds();
    double first_seen = -1, last_seen = -1;
    while (game_mode == MODE_GAME && pilot.seconds() - shown < 10) {
        const ScreenMessage* m = alert_queue.shown();
        if (m && m->text == "You are dead!" && m->alpha == 1.0f) {
            if (first_seen < 0) first_seen = pilot.seconds();
            last_seen = pilot.seconds();
        }
        pilot.frame();
    }
    EXPECT_NEAR(pilot.seconds() - shown, 5.0, 2.0 / FPS);
    EXPECT_NEAR(first_seen, shown, 2.0 / FPS);
    EXPECT_GE(last_seen - first_seen, 4.0 - 2.0 / FPS);
    ASSERT_EQ(game_mode, MODE_MENU);
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
    EXPECT_EQ(start_menu.background, texture_names_plain[TEX_ANFANG_MENU]);
    expect_whole_level();
    EXPECT_FLOAT_EQ(hero.position.z, 7);
}

} // namespace
