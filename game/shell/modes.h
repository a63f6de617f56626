// SPDX-License-Identifier: MIT
// The mode the game is in (the menu or the game) and the window's size, which both modes'
// callbacks read. The callbacks themselves are in frames.h; glut_front registers them.
#pragma once

#include <cstdint>

constexpr int32_t MODE_MENU = 0;
constexpr int32_t MODE_GAME = 1;

extern int32_t game_mode;
extern int32_t window_width;
extern int32_t window_height;
extern int32_t window_center_x;
extern int32_t window_center_y;

// Stores the mode (entering the game also marks the menu as entered from the game and empties
// both message queues), then hides the pointer in the game and shows it in the menu. From then on
// the window's events go to the new mode's callbacks.
void set_game_mode(int32_t mode);

// Stores a new window size and its centre.
void set_window_size(int width, int height);
