// SPDX-License-Identifier: MIT
#include "game/shell/frames.h"

#include "game/overlay/font.h"
#include "game/overlay/hud.h"
#include "game/overlay/menu.h"
#include "game/play/message_queue.h"
#include "game/render/frame.h"
#include "game/shell/comfort.h"
#include "game/shell/game_flow.h"
#include "game/shell/input.h"
#include "game/shell/modes.h"
#include "game/shell/options.h"
#include "game/shell/timing.h"
#include "game/shell/toggles.h"
#include "game/sound/sound.h"
#include "game/world/hero.h"
#include "game/world/scene.h"

#include <GL/freeglut.h>

namespace {

// What every frame of a mode does besides drawing.
void menu_frame_timing() {
    // The menu frame discards both returned intervals. The game frame keeps any non-negative one
    // in last_interval, with the message update's winning when both are.
    measure_frame_rate(false);
    update_messages_if_due();
}

void game_frame_timing() {
    if (double interval = measure_frame_rate(true); interval >= 0) last_interval = interval;
    if (double interval = update_messages_if_due(); interval >= 0) last_interval = interval;
}

void menu_step() {
    if (menu_animation_due()) start_menu.animate();
}

// Passes LEVEL_WITHOUT_GL, so a restart or the end screen reached during a headless step rebuilds
// only the scene.
void game_step_headless() {
    game_step(LEVEL_WITHOUT_GL);
}

// menu_reshape without render_reshape: the size is stored and the menu song is started.
void menu_resized(int width, int height) {
    set_window_size(width, height);
    // The window's first reshape reaches the menu, so the menu song starts with the menu.
    start_menu_song_once();
}

} // namespace

// Entries follow CallbackSet's field order. Any mode other than MODE_GAME gets the menu set, which
// has no keyboard_up; neither set has special_up.
CallbackSet callback_set(int32_t mode) {
    if (mode == MODE_GAME)
        return {game_display,        game_reshape, game_mouse,
                game_pointer_motion, game_key,     game_key_up,
                game_special_key,    nullptr,      game_tick};
    return {menu_display,     menu_reshape, menu_mouse, menu_pointer_motion, menu_key, nullptr,
            menu_special_key, nullptr,      menu_idle};
}

// Same field order as callback_set, with the drawing and window work removed from display,
// reshape, pointer motion, special keys, the menu's mouse and idle.
CallbackSet headless_callback_set(int32_t mode) {
    if (mode == MODE_GAME)
        return {game_frame_timing,         set_window_size, game_mouse,
                game_pointer_turn,         game_key,        game_key_up,
                game_special_key_headless, nullptr,         game_step_headless};
    return {menu_frame_timing,   menu_resized, menu_mouse_headless,
            menu_pointer_motion, menu_key,     nullptr,
            menu_special_key,    nullptr,      menu_step};
}

// Background first, then buttons with additive blending, then the options screen, then the two
// message queues; the alert queue is drawn last, over the rest.
void menu_display() {
    render_clear();
    menu_frame_timing();
    render_begin_menu_2d();
    start_menu.draw_background(window_width, window_height);
    render_additive_blending();
    start_menu.draw_buttons(window_width, window_height);
    if (options_screen_shown()) draw_options_screen(window_width, window_height);
    draw_front_message(message_queue, hud_font, window_width, window_height);
    draw_front_message(alert_queue, hud_font, window_width, window_height);
    render_end_2d();
    glutSwapBuffers();
}

// Each idle call posts a redisplay, so one menu step is followed by one drawn frame.
void menu_idle() {
    menu_step();
    glutPostRedisplay();
}

void menu_reshape(int width, int height) {
    set_window_size(width, height);
    render_reshape(width, height, true);
    start_menu_song_once();
}

void game_reshape(int width, int height) {
    set_window_size(width, height);
    render_reshape(width, height, false);
}

// Timing runs after clearing and before drawing, in the same place as in menu_display.
void game_display() {
    render_clear();
    game_frame_timing();
    draw_game_view();
    glutSwapBuffers();
}

void draw_game_view() {
    render_world_view(hero, scene, window_width, window_height);
    render_begin_hud_2d();
    draw_hud_with(hud_font, show_fps == 1, frames_per_second, hero.hit_points, window_width,
                  window_height);
    draw_comfort_marks(window_width, window_height);
    render_end_2d();
}

// game_step runs with its default LEVEL_WITH_GL, so a restart here rebuilds lists, lightmaps and
// buffers.
void game_tick() {
    game_step();
    glutPostRedisplay();
}
