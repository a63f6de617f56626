// SPDX-License-Identifier: MIT
// The callbacks of both modes, each mode a complete set: display, reshape and idle here, the
// keyboard and mouse in input.h. The menu mode shows the start menu and text screens; the game
// mode runs the level through the gameplay tick (game_flow). Each callback that draws or talks
// to the window has a headless twin that keeps everything else it does, so that a demo can be
// played with no window at all.
#pragma once

#include <cstdint>

// The registrations of one mode, in the order GLUT takes them. A null entry: the mode has no such
// callback.
struct CallbackSet {
    void (*display)();
    void (*reshape)(int width, int height);
    void (*mouse)(int button, int state, int x, int y);
    void (*passive_motion)(int x, int y);
    void (*keyboard)(unsigned char key, int x, int y);
    void (*keyboard_up)(unsigned char key, int x, int y);
    void (*special)(int key, int x, int y);
    void (*special_up)(int key, int x, int y);
    void (*idle)();
};

CallbackSet callback_set(int32_t mode);
// The same set without drawing and without the window: a display counts in the frame timing, a
// reshape only stores the size, the game's pointer motion turns the hero without warping the
// pointer back, an idle step asks for no redisplay, a level built again (after death, after the
// end screen) has no GL objects, F3 and F6 change no GL state.
CallbackSet headless_callback_set(int32_t mode);

void menu_display();
void menu_idle();
void menu_reshape(int width, int height);
void game_display();
// The game's picture of one frame, from the projection to the HUD (game_display without the
// clearing, the measuring and the swap).
void draw_game_view();
void game_reshape(int width, int height);
// The idle callback of the game mode: one gameplay step (game_flow), then a redisplay.
void game_tick();
