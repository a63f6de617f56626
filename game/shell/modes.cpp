// SPDX-License-Identifier: MIT
#include "game/shell/modes.h"

#include "game/overlay/menu.h"
#include "game/play/message_queue.h"
#include "platform/pointer.h"

// Starts in the menu; glut_front compares each pointer event's mode with this to spot entering the
// game.
int32_t game_mode = MODE_MENU;
int32_t window_width = 0;
int32_t window_height = 0;
int32_t window_center_x = 0;
int32_t window_center_y = 0;

void set_game_mode(int32_t mode) {
    game_mode = mode;
    if (mode == MODE_GAME) {
        start_menu.return_to_game = 1000;
        start_menu.forget_pointer();
        message_queue.clear();
        alert_queue.clear();
    }
    show_pointer(mode != MODE_GAME);
}

void set_window_size(int width, int height) {
    // Integer halves: a 1025-pixel-wide window has its centre at x 512, the point mouse look
    // measures from.
    window_center_x = width / 2;
    window_center_y = height / 2;
    window_width = width;
    window_height = height;
}
