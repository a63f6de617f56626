// SPDX-License-Identifier: MIT
#include "game/shell/input.h"

#include "game/image/textures.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/message_queue.h"
#include "game/play/movement.h"
#include "game/render/buffers.h"
#include "game/render/frame.h"
#include "game/render/render_state.h"
#include "game/shell/comfort.h"
#include "game/shell/game_flow.h"
#include "game/shell/modes.h"
#include "game/shell/options.h"
#include "game/shell/startup.h"
#include "game/shell/toggles.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"

#include <GL/freeglut.h>

namespace {

constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESCAPE = 27;
constexpr unsigned char KEY_SPACE = 32;

void post_notice(const char* text, float x) {
    ScreenMessage m;
    m.alpha = 1.0f;
    m.fade_step = 0.1f;
    m.y = 0.2f;
    m.delay = 0;
    m.hold_time = 1.0f;
    m.x = x;
    m.text = text;
    message_queue.post(m);
}

// A function-key toggle: the value it advances, how many values it has, and the notice for
// each new value.
struct ToggleKey {
    int key;
    int32_t* value;
    int32_t states;
    const char* text[3];
    float x[3];
};

const ToggleKey toggle_keys[] = {
    {GLUT_KEY_F2, &show_fps, 2, {"FPS OFF", "FPS ON"}, {0.39f, 0.4f}},
    {GLUT_KEY_F3, &wireframe, 2, {"Wireframe Mode OFF", "Wireframe Mode ON"}, {0.24f, 0.25f}},
    {GLUT_KEY_F4,
     &mipmap_filter_mode,
     3,
     {"MipMaps trilinear filtering", "MipMaps average of one Pixel", "MipMaps bilinear filtering"},
     {0.245f, 0.19f, 0.247f}},
    {GLUT_KEY_F5, &mipmapping, 2, {"MipMaps OFF", "MipMaps ON"}, {0.36f, 0.37f}},
    {GLUT_KEY_F6,
     &render_path,
     3,
     {"Renderpath Vertex Arrays", "Renderpath Immediate Mode",
      "Renderpath ARB_vertex_buffer_object"},
     {0.24f, 0.195f, 0.125f}},
    {GLUT_KEY_F7, &use_display_lists, 2, {"Display Lists OFF", "Display Lists ON"}, {0.29f, 0.3f}},
    {GLUT_KEY_F8,
     &frustum_culling,
     2,
     {"View frustum culling OFF", "View frustum culling ON"},
     {0.255f, 0.26f}},
    {GLUT_KEY_F9, &transparency_off, 2, {"Transparency ON", "Transparency OFF"}, {0.31f, 0.305f}},
    {GLUT_KEY_F11,
     &lightmap_mode,
     3,
     {"Lightmaps ON", "Pure Lightmaps", "Lightmaps OFF"},
     {0.31f, 0.305f, 0.305f}},
};

// What a toggle changes at once; everything else is read when the next frame is drawn.
void apply_toggle_side_effect(const int32_t* value) {
    if (value == &wireframe) {
        render_set_wireframe(wireframe == 1);
    } else if (value == &render_path) {
        // Vertex buffers exist only while their path is selected.
        if (render_path == DRAW_VERTEX_ARRAYS)
            scene_delete_buffers(scene);
        else if (render_path == DRAW_BUFFERS)
            scene_create_buffers(scene);
    }
}

void advance_help_toggle() {
    help_toggle = (help_toggle + 1) % 2;
}

void press_button(int index, LevelGl gl) {
    switch (index) {
    case 0: // Start
        start_game();
        break;
    case 1: // Story
        show_screen(SCREEN_STORY);
        break;
    case 2: // Back from the story
        show_screen(SCREEN_MAIN);
        break;
    case 3: // Back from the controls
        advance_help_toggle();
        back_to_main_menu_or_game();
        break;
    case 4: // Back from the end screen
        leave_end_screen(gl);
        break;
    case 5: // Back from the options
        leave_options_screen();
        break;
    default:
        break;
    }
}

void menu_click(int button, int state, LevelGl gl) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
    const int first = start_menu.first_shown_button(), end = start_menu.end_shown_button();
    for (int i = first; i < end; ++i) {
        MenuButton& b = start_menu.buttons[i];
        // A quick click (a touchpad's tap) may come while the button is still growing.
        if (!Menu::under_pointer(b)) continue;
        b.hover_state = HOVER_IDLE;
        press_button(i, gl);
    }
}

void game_function_key(int key, LevelGl gl) {
    if (key == GLUT_KEY_F1) {
        advance_help_toggle();
        if (help_toggle == 1)
            show_controls_from_game();
        else
            enter_game();
        return;
    }
    for (const ToggleKey& t : toggle_keys) {
        if (t.key != key) continue;
        *t.value = (*t.value + 1) % t.states;
        // With no window there is no GL object to change: the switch is read when drawing.
        if (gl == LEVEL_WITH_GL) apply_toggle_side_effect(t.value);
        post_notice(t.text[*t.value], t.x[*t.value]);
        return;
    }
}

} // namespace

int movement_bit(unsigned char key) {
    switch (key) {
    case 'a':
        return MOVE_LEFT;
    case 'd':
        return MOVE_RIGHT;
    case 's':
        return MOVE_BACKWARD;
    case 'w':
        return MOVE_FORWARD;
    default:
        return 0;
    }
}

void menu_key(unsigned char key, int, int) {
    if (options_screen_shown())
        options_key(key);
    else if ((key == 'o' || key == 'O') &&
             (start_menu.screen == SCREEN_MAIN || start_menu.screen == SCREEN_CONTROLS))
        open_options_screen();
    else if (key == KEY_ENTER || key == KEY_SPACE)
        enter_game();
    else if (key == KEY_ESCAPE)
        quit_game();
}

void menu_special_key(int key, int, int) {
    if (options_screen_shown()) {
        options_special_key(key);
        return;
    }
    if (key != GLUT_KEY_F1 || start_menu.screen == SCREEN_END) return;
    advance_help_toggle();
    if (help_toggle == 1)
        show_screen(SCREEN_CONTROLS);
    else
        back_to_main_menu_or_game();
}

void menu_mouse(int button, int state, int, int) {
    menu_click(button, state, LEVEL_WITH_GL);
}

void menu_mouse_headless(int button, int state, int, int) {
    menu_click(button, state, LEVEL_WITHOUT_GL);
}

void menu_pointer_motion(int x, int y) {
    start_menu.hover(x, y, window_width, window_height);
}

bool escape_ends_the_game() {
    return game_mode == MODE_GAME || !options_screen_shown();
}

void game_key(unsigned char key, int, int) {
    switch (key) {
    case KEY_ESCAPE:
        quit_game();
    case KEY_SPACE:
        // The tick takes off (from the ground only) in the direction faced at the first press.
        if (!tick_input.jump) {
            tick_input.jump = true;
            tick_input.jump_yaw = hero.rotation.y;
        }
        break;
    case 'g':
        tick_input.toggle_god_mode = !tick_input.toggle_god_mode;
        post_notice("Godmode toggle", 0.335f);
        break;
    default:
        // Each press flips its bit; with key repeat ignored a held key is one flip down and
        // one flip up.
        tick_input.move_keys ^= movement_bit(key);
        break;
    }
}

void game_key_up(unsigned char key, int, int) {
    tick_input.move_keys ^= movement_bit(key);
    if (tick_input.move_keys == 0) hero_reset_bob(hero, 0, 9.0f);
}

void game_special_key(int key, int, int) {
    game_function_key(key, LEVEL_WITH_GL);
}

void game_special_key_headless(int key, int, int) {
    game_function_key(key, LEVEL_WITHOUT_GL);
}

void game_mouse(int button, int state, int, int) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) return;
    if (hero.state[ST_DEATH] != 0 || hero.state[ST_KILLED] != 0) return;
    // A click during a swing starts it again from the beginning.
    figure_set_state(hero, ST_ATTACK, 1);
}

void game_pointer_turn(int x, int y) {
    float turn_x = 0, turn_y = 0;
    comfort_mouse_turn(x - window_center_x, y - window_center_y, turn_x, turn_y);
    hero_turn(hero, turn_x, turn_y);
}

void game_pointer_motion(int x, int y) {
    // The warp below comes back as an event at the centre, which this test ignores.
    if (x == window_center_x && y == window_center_y) return;
    game_pointer_turn(x, y);
    glutWarpPointer(window_center_x, window_center_y);
}
