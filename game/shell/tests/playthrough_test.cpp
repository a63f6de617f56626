// Whole games, played in-process as the program plays them: the real start-up, the level with
// its cached lightmaps, and every frame the mode's idle and display callbacks, on a fake
// performance counter and a fake calendar, with keys, mouse turns and clicks as a player gives
// them. One game is won, one is lost on the lava.
#include "game/image/textures.h"
#include "game/play/combat.h"
#include "game/play/monsters.h"
#include "game/play/movement.h"
#include "game/play/weapons.h"
#include "game/shell/input.h"
#include "game/shell/modes.h"
#include "game/shell/overlay/menu.h"
#include "game/shell/overlay/message_queue.h"
#include "game/shell/overlay/screens.h"
#include "game/shell/startup.h"
#include "game/shell/tick.h"
#include "game/shell/timing.h"
#include "game/shell/toggles.h"
#include "game/sound/sound.h"
#include "game/world/level.h"
#include "game/world/scene.h"
#include "game/world/tools/level_route.h"
#include "platform/clock.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t FREQUENCY = 1000000;
constexpr int FPS = 60;
constexpr int W = 320, H = 240;
int64_t fake_now = 0;
const PerfClockSource fake{[] { return FREQUENCY; }, [] { return fake_now; }};
// The dice follow the game's own seconds from a fixed day.
int64_t calendar() {
    return 1700000000 + fake_now / FREQUENCY;
}

std::vector<int> played;

double game_seconds() {
    return static_cast<double>(fake_now) / FREQUENCY;
}

const Monster* figure_named(const char* name) {
    for (const Monster& m : scene.figures)
        if (m.name == name) return &m;
    return nullptr;
}

bool door_closed() {
    for (const Surface& s : scene.surfaces)
        if (s.name == "wand32_2holztuerzu") return true;
    return false;
}

// The yaw (degrees) whose walking step heads along (dx, dz): the step goes along
// (-sign sin^2, -sign cos^2) of the yaw.
float walking_yaw(float dx, float dz) {
    const float u = -dx, v = -dz;
    const float y0 = static_cast<float>(
        std::asin(std::sqrt(std::fabs(u) / (std::fabs(u) + std::fabs(v)))) * 57.29577951308232);
    if (u >= 0 && v >= 0) return y0;
    if (u >= 0) return 180 - y0;
    if (v < 0) return 180 + y0;
    return 360 - y0;
}

// The yaw that looks at (dx, dz): the view runs along (-sin, -cos).
float looking_yaw(float dx, float dz) {
    return static_cast<float>(std::atan2(-dx, -dz) * 57.29577951308232);
}

class Playthrough : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        int argc = 1;
        char name[] = "playthrough_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(W, H);
        glutCreateWindow("playthrough");
        // The game's data and the lightmap cache the end-to-end tests start from.
        ASSERT_EQ(chdir(DH_BUILD_DIR "/tests/warm_run"), 0);
        setenv("ZELVO_OUTPUT", "null", 1);
        set_perf_clock_source(&fake);
        set_calendar_source(calendar);
        set_sample_listener([](int slot) { played.push_back(slot); });
        initialise_game();
        build_level();
        show_screen(SCREEN_MAIN);
        set_game_mode(MODE_MENU);
        menu_reshape(W, H);
    }

    std::string spared; // a figure the hero walks past without a blow

    void SetUp() override {
        // After a test that stopped half-way, back to the menu with a new level.
        if (game_mode != MODE_MENU) restart_after_death();
        move_keys = move_keys_latched = 0;
    }

    // One pass of the main loop: the mode's idle callback, then its display.
    void frame() {
        fake_now += FREQUENCY / FPS;
        const CallbackSet set = callback_set(game_mode);
        set.idle();
        set.display();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // The mouse moved sideways so far that the yaw becomes `yaw` (to the nearest pixel).
    void turn_to(float yaw) {
        float diff = std::fmod(hero.rotation.y - yaw + 540.0f, 360.0f) - 180.0f;
        const int pixels = static_cast<int>(std::lround(diff * frames_per_second / 100.0f));
        if (pixels != 0) game_pointer_motion(window_center_x + pixels, window_center_y);
    }

    void hold_forward(bool on) {
        const bool held = (move_keys & MOVE_FORWARD) != 0;
        if (on && !held) game_key('w', 0, 0);
        if (!on && held) game_key_up('w', 0, 0);
    }

    // Swings at the nearest fighting figure within reach, unless the princess (or a spared
    // figure) is nearer.
    bool fight() {
        const NearestFigure n = nearest_figure(hero.position.x, hero.position.z);
        if (!n.figure || n.figure->state[ST_PASSIVE] != 0 || n.distance >= n.figure->reach ||
            n.figure->name == spared)
            return false;
        hold_forward(false);
        turn_to(looking_yaw(n.to.x, n.to.z));
        if (hero.state[ST_ATTACK] == 0) game_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
        frame();
        return true;
    }

    // Walks towards (x, z), fighting whatever comes within reach on the way, and jumping where
    // a bank or a step stops it.
    bool walk_to(float x, float z, float near = 0.3f, int max_frames = 180 * FPS) {
        Vec3 before = hero.position;
        for (int i = 0; i < max_frames && game_mode == MODE_GAME; ++i) {
            if (fight()) continue;
            if (i % (FPS / 4) == 0) {
                const Vec3 moved = hero.position - before;
                if (i > 0 && std::fabs(moved.x) + std::fabs(moved.z) < 0.05f &&
                    hero.state[ST_AIR] == 0)
                    game_key(' ', 0, 0);
                before = hero.position;
            }
            const float dx = x - hero.position.x, dz = z - hero.position.z;
            if (std::sqrt(dx * dx + dz * dz) < near) {
                hold_forward(false);
                return true;
            }
            turn_to(walking_yaw(dx, dz));
            hold_forward(true);
            frame();
        }
        hold_forward(false);
        return false;
    }

    void walk(const RoutePoint* route, int from, int to) {
        const int step = from <= to ? 1 : -1;
        for (int i = from; i != to + step; i += step)
            ASSERT_TRUE(walk_to(route[i].x, route[i].z))
                << "did not reach " << route[i].where << "; stuck at " << hero.position.x << ", "
                << hero.position.z;
    }

    // Goes after the figure until it is dead (or gone from the scene).
    void hunt(const char* name) {
        for (int i = 0; i < 120 * FPS; ++i) {
            const Monster* m = figure_named(name);
            if (!m || m->state[ST_KILLED] != 0 || m->state[ST_DEATH] != 0) return;
            const Vec3 p = m->position;
            if (!fight()) walk_to(p.x, p.z, 1.5f, 1);
        }
        FAIL() << name << " still alive";
    }

    void start_game() {
        menu_key(13, 0, 0); // Enter
        ASSERT_EQ(game_mode, MODE_GAME);
        frames(FPS / 2); // land on the floor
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
    ASSERT_NO_FATAL_FAILURE(start_game());
    game_key('g', 0, 0); // god mode: no blow hurts, only the lava would
    ASSERT_EQ(hero.state[ST_GOD_MODE], 1);

    // Through the river tunnel into the room with the pillar, where the teletubbies walk.
    ASSERT_NO_FATAL_FAILURE(walk(RIVER_WALK, 1, 8));
    ASSERT_NO_FATAL_FAILURE(hunt("teletub1"));
    frames(5 * FPS); // its death animation ends and it drops the Deathbringer
    ASSERT_EQ(figure_named("teletub1"), nullptr);
    ASSERT_EQ(carry_state(deathbringer), 0);
    ASSERT_TRUE(walk_to(deathbringer.home.x, deathbringer.home.z, 0.3f));
    frame();
    ASSERT_EQ(hero.weapon, &deathbringer);
    EXPECT_EQ(carry_state(short_sword), 0);

    // Back, and west round to the long hall with the lever.
    ASSERT_NO_FATAL_FAILURE(walk(RIVER_WALK, 8, 1));
    ASSERT_NO_FATAL_FAILURE(walk(WEST_WALK, 2, 7));
    ASSERT_TRUE(door_closed());
    ASSERT_TRUE(walk_to(17, -18, 0.8f));
    frame();
    EXPECT_FALSE(door_closed());
    EXPECT_NE(std::find(played.begin(), played.end(), SND_DOOR), played.end());

    // Round again, through the open door, up the stairs and down into the lava hall.
    ASSERT_NO_FATAL_FAILURE(walk(WEST_WALK, 7, 1));
    ASSERT_NO_FATAL_FAILURE(walk(RIVER_WALK, 1, 14));
    ASSERT_NO_FATAL_FAILURE(hunt("fuerstdf"));
    for (int i = 0; i < 10 * FPS && game_mode == MODE_GAME; ++i)
        frame();

    // Won: the end screen in the menu mode; the Fuerst lies dead in the scene.
    ASSERT_EQ(game_mode, MODE_MENU);
    EXPECT_EQ(start_menu.screen, SCREEN_END);
    EXPECT_EQ(start_menu.background, texture_names_plain[TEX_ENDE_MENU]);
    ASSERT_NE(figure_named("fuerstdf"), nullptr);
    EXPECT_EQ(figure_named("fuerstdf")->state[ST_DEATH], 1);
    EXPECT_NE(figure_named("princess"), nullptr);

    // Its Back button builds a whole new level.
    const MenuButton& back = start_menu.buttons[start_menu.first_shown_button()];
    menu_pointer_motion(static_cast<int>(back.x * W), static_cast<int>(back.y * H));
    frames(FPS);
    menu_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
    expect_whole_level();
    EXPECT_NE(scene.surfaces.front().lightmap_texture, 0u);
}

TEST_F(Playthrough, LostOnTheLava) {
    ASSERT_NO_FATAL_FAILURE(start_game());
    // God mode against the cave orcs and the Fuerst on the way; off once in the lava. The
    // Fuerst is left alone: killing him would win the game.
    game_key('g', 0, 0);
    spared = "fuerstdf";
    ASSERT_NO_FATAL_FAILURE(walk(WEST_WALK, 1, 9));
    ASSERT_TRUE(walk_to(37, -17, 0.5f))
        << "stuck at " << hero.position.x << ", " << hero.position.y << ", " << hero.position.z
        << " in mode " << game_mode << " with " << hero.hit_points << " hit points";
    frames(FPS);
    ASSERT_EQ(hero.state[ST_ON_LAVA], 1);
    game_key('g', 0, 0);
    ASSERT_EQ(hero.state[ST_GOD_MODE], 0);

    // One point each full second, down to below 0.
    const double entered = game_seconds();
    int hit_points = hero.hit_points;
    double last_burn = -1;
    while (hero.state[ST_DEATH] == 0 && game_seconds() - entered < 30) {
        frame();
        if (hero.hit_points == hit_points) continue;
        EXPECT_EQ(hero.hit_points, hit_points - 1);
        if (last_burn >= 0) {
            EXPECT_GT(game_seconds() - last_burn, 1.0);
            EXPECT_LE(game_seconds() - last_burn, 1.0 + 1.5 / FPS);
        }
        last_burn = game_seconds();
        hit_points = hero.hit_points;
    }
    ASSERT_EQ(hero.state[ST_DEATH], 1);
    EXPECT_EQ(hero.hit_points, -1);
    const double died = game_seconds();

    // "You are dead!" after more than 2 s, the menu more than 5 s later.
    while (hero.state[ST_DEATH] == 1)
        frame();
    EXPECT_NEAR(game_seconds() - died, 2.0, 2.0 / FPS);
    ASSERT_FALSE(alert_queue.empty());
    EXPECT_EQ(alert_queue.back().text, "You are dead!");
    const double shown = game_seconds();
    while (game_mode == MODE_GAME && game_seconds() - shown < 10)
        frame();
    EXPECT_NEAR(game_seconds() - shown, 5.0, 2.0 / FPS);
    ASSERT_EQ(game_mode, MODE_MENU);
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
    EXPECT_EQ(start_menu.background, texture_names_plain[TEX_ANFANG_MENU]);
    expect_whole_level();
    EXPECT_FLOAT_EQ(hero.position.z, 7);
}

} // namespace
