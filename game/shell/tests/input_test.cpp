// SPDX-License-Identifier: MIT
// The game mode's keys and mouse: display toggles with their notices, jump, god mode, the swing,
// and the head bob reset. (The real binary's Escape and the menu's buttons are tested from
// outside.)
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/message_queue.h"
#include "game/play/movement.h"
#include "game/render/render_state.h"
#include "game/shell/input.h"
#include "game/shell/modes.h"
#include "game/shell/toggles.h"
#include "game/world/hero.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace {

class GameInput : public testing::Test {
  protected:
    void SetUp() override {
        message_queue.clear();
        hero_init(hero, 0, 0, 7, 0, 0, 0, 1.8f);
        tick_input = {};
    }
    // The notice the last key posted.
    std::pair<std::string, float> notice() const {
        const ScreenMessage& m = message_queue.back();
        EXPECT_EQ(m.alpha, 1.0f);
        EXPECT_EQ(m.fade_step, 0.1f);
        EXPECT_EQ(m.y, 0.2f);
        EXPECT_EQ(m.delay, 0.0f);
        EXPECT_EQ(m.hold_time, 1.0f);
        return {m.text, m.x};
    }
};

TEST_F(GameInput, FunctionKeysAdvanceTheirToggleAndAnnounceTheNewValue) {
    struct Press {
        int key;
        const int32_t* toggle;
        int32_t value;
        const char* text;
        float x;
    } presses[] = {
        {GLUT_KEY_F2, &show_fps, 1, "FPS ON", 0.4f},
        {GLUT_KEY_F2, &show_fps, 0, "FPS OFF", 0.39f},
        {GLUT_KEY_F4, &mipmap_filter_mode, 1, "MipMaps average of one Pixel", 0.19f},
        {GLUT_KEY_F4, &mipmap_filter_mode, 2, "MipMaps bilinear filtering", 0.247f},
        {GLUT_KEY_F4, &mipmap_filter_mode, 0, "MipMaps trilinear filtering", 0.245f},
        {GLUT_KEY_F5, &mipmapping, 1, "MipMaps ON", 0.37f},
        {GLUT_KEY_F5, &mipmapping, 0, "MipMaps OFF", 0.36f},
        {GLUT_KEY_F6, &render_path, 1, "Renderpath Immediate Mode", 0.195f},
        {GLUT_KEY_F6, &render_path, 2, "Renderpath ARB_vertex_buffer_object", 0.125f},
        {GLUT_KEY_F6, &render_path, 0, "Renderpath Vertex Arrays", 0.24f},
        {GLUT_KEY_F7, &use_display_lists, 1, "Display Lists ON", 0.3f},
        {GLUT_KEY_F7, &use_display_lists, 0, "Display Lists OFF", 0.29f},
        {GLUT_KEY_F8, &frustum_culling, 1, "View frustum culling ON", 0.26f},
        {GLUT_KEY_F8, &frustum_culling, 0, "View frustum culling OFF", 0.255f},
        {GLUT_KEY_F9, &transparency_off, 1, "Transparency OFF", 0.305f},
        {GLUT_KEY_F9, &transparency_off, 0, "Transparency ON", 0.31f},
        {GLUT_KEY_F11, &lightmap_mode, 1, "Pure Lightmaps", 0.305f},
        {GLUT_KEY_F11, &lightmap_mode, 2, "Lightmaps OFF", 0.305f},
        {GLUT_KEY_F11, &lightmap_mode, 0, "Lightmaps ON", 0.31f},
    };
    for (const Press& p : presses) {
        game_special_key(p.key, 0, 0);
        EXPECT_EQ(*p.toggle, p.value) << p.text;
        EXPECT_EQ(notice(), std::make_pair(std::string(p.text), p.x));
    }
    // Notices queue up behind each other.
    EXPECT_EQ(message_queue.size(), std::size(presses));
    // F10, F12 and other special keys do nothing.
    for (int key : {GLUT_KEY_F10, GLUT_KEY_F12, GLUT_KEY_LEFT})
        game_special_key(key, 0, 0);
    EXPECT_EQ(message_queue.size(), std::size(presses));
}

TEST_F(GameInput, JumpOnlyFromTheGroundAndKeepsTheYawOfTheFirstPress) {
    hero.rotation.y = 30;
    game_key(' ', 0, 0);
    hero.rotation.y = 50; // the pointer turns before the tick
    game_key(' ', 0, 0);
    EXPECT_EQ(hero.state[ST_AIR], 0) << "the tick takes off";
    run_game_tick(tick_input);
    EXPECT_NE(hero.state[ST_AIR], 0);
    EXPECT_EQ(hero.takeoff_yaw, 30);
    // In the air a press does nothing.
    hero.state[ST_AIR] = 2;
    run_game_tick({0, true, 70.0f, false});
    EXPECT_EQ(hero.takeoff_yaw, 30);
}

TEST_F(GameInput, GodModeFlipsAtTheTickAndAnnouncesTheSameTextBothWays) {
    const struct {
        int presses;
        int16_t after;
    } cases[] = {{1, 1}, {2, 0}, {3, 1}};
    for (const auto& c : cases) {
        hero.state[ST_GOD_MODE] = 0;
        tick_input = {};
        message_queue.clear();
        for (int i = 0; i < c.presses; ++i)
            game_key('g', 0, 0);
        EXPECT_EQ(hero.state[ST_GOD_MODE], 0) << c.presses;
        run_game_tick(tick_input);
        EXPECT_EQ(hero.state[ST_GOD_MODE], c.after) << c.presses;
    }
    ASSERT_EQ(message_queue.size(), 3u);
    EXPECT_EQ(notice(), std::make_pair(std::string("Godmode toggle"), 0.335f));
}

TEST_F(GameInput, LeftPressStartsTheSwingOnlyWhileAlive) {
    game_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
    game_mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    EXPECT_EQ(hero.state[ST_ATTACK], 0);
    hero.state[ST_KILLED] = 1;
    game_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    EXPECT_EQ(hero.state[ST_ATTACK], 0);
    hero.state[ST_KILLED] = 0;
    game_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    EXPECT_EQ(hero.state[ST_ATTACK], 1);
}

TEST_F(GameInput, ReleasingTheLastMovementKeyRestartsTheHeadBob) {
    game_key('w', 0, 0);
    hero.bob.phase = 2.0f;
    hero.eye_height_now = 1.7f;
    game_key_up('x', 0, 0); // any character key: w still held, nothing happens
    EXPECT_EQ(hero.bob.phase, 2.0f);
    game_key_up('w', 0, 0);
    EXPECT_EQ(hero.bob.phase, 0.0f);
    EXPECT_EQ(hero.bob.speed, 9.0f);
    EXPECT_EQ(hero.eye_height_now, 1.8f);
}

// The main menu's Start and Story fields and the three Back fields, as the start-up places them.
void menu_of_five_buttons() {
    start_menu = Menu{};
    start_menu.max_scale = menu_full_scale();
    start_menu.add_button(0.8f, 0.55f, 0.3f, 0.35f, 0.05f, 0.105f, 1);
    start_menu.add_button(0.8f, 0.75f, 0.3f, 0.35f, 0.01f, 0.105f, 2);
    for (int i = 0; i < 3; ++i)
        start_menu.add_button(0.815f, 0.85f, 0.3f, 0.35f, 0.05f, 0.105f, 3);
    set_window_size(1024, 768);
    show_screen(SCREEN_MAIN);
}

void click(int x, int y) {
    menu_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    menu_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

// A click on a button acts once, whether the button has grown or is still growing under the
// pointer (a touchpad's tap comes that quickly), and not once the pointer has left it.
TEST(MenuClicks, ActOnceOnAButtonUnderThePointerGrownOrStillGrowing) {
    const int story_x = 819, story_y = 553; // in the Story field, above the Back field
    struct Case {
        const char* name;
        int animation_steps;
        bool pointer_left;
        int16_t screen;
    } cases[] = {
        {"the pointer just arrived", 0, false, SCREEN_STORY},
        {"half grown", 5, false, SCREEN_STORY},
        {"grown", 12, false, SCREEN_STORY},
        {"the pointer left", 12, true, SCREEN_MAIN},
    };
    for (const Case& c : cases) {
        menu_of_five_buttons();
        menu_pointer_motion(story_x, story_y);
        for (int i = 0; i < c.animation_steps; ++i)
            start_menu.animate();
        if (c.pointer_left) menu_pointer_motion(100, 100);
        click(story_x, story_y);
        EXPECT_EQ(start_menu.screen, c.screen) << c.name;
    }
}

// The Story and Back fields overlap: after Story, the Back field comes up under the resting
// pointer and takes the next click without the pointer moving.
TEST(MenuClicks, AButtonShownUnderARestingPointerTakesTheNextClick) {
    menu_of_five_buttons();
    const int x = 819, y = 614;
    menu_pointer_motion(x, y);
    click(x, y);
    ASSERT_EQ(start_menu.screen, SCREEN_STORY) << "the click acted once, on Story only";
    click(x, y);
    EXPECT_EQ(start_menu.screen, SCREEN_MAIN);
}

} // namespace
