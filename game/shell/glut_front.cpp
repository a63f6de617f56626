// SPDX-License-Identifier: MIT
#include "game/shell/glut_front.h"

#include "game/shell/demo/demo.h"
#include "game/shell/frames.h"
#include "game/shell/modes.h"
#include "platform/clock.h"
#include "platform/pointer_motion.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {

constexpr int64_t FRACTION = 10000; // menu pointer positions, in parts of the window

enum Route { TO_MODE, TO_RECORDING, TO_NOBODY };
Route route = TO_MODE;

// The mode the last pointer event found. Mouse look measures each event from the window's centre,
// but when the game mode begins (Start, Enter, back from the controls) the pointer is still where
// the menu left it: the first event is then only a move back to the centre, never a turn.
int32_t mode_at_last_motion = MODE_MENU;

bool pointer_left_off_centre(int x, int y) {
    const bool entered = game_mode == MODE_GAME && mode_at_last_motion != MODE_GAME;
    mode_at_last_motion = game_mode;
    if (!entered || (x == window_center_x && y == window_center_y)) return false;
    glutWarpPointer(window_center_x, window_center_y);
    return true;
}

// An event the current mode has no callback for is dropped, as when GLUT had none registered.
void deliver(const DemoEvent& event) {
    if (route == TO_RECORDING)
        record_and_dispatch(event);
    else if (route == TO_MODE)
        dispatch_demo_event(event);
}

void on_display() {
    if (route == TO_MODE)
        callback_set(game_mode).display();
    else
        deliver({DEMO_DISPLAY, 0, 0, 0});
}
void on_reshape(int width, int height) {
    if (route == TO_MODE)
        callback_set(game_mode).reshape(width, height);
    else
        deliver({DEMO_RESHAPE, width, height, 0});
}
void on_mouse(int button, int state, int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.mouse) return;
    if (route == TO_MODE)
        s.mouse(button, state, x, y);
    else
        deliver({DEMO_MOUSE, button, state, 0});
}
void on_motion(int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.passive_motion || route == TO_NOBODY || pointer_left_off_centre(x, y)) return;
    if (route == TO_MODE)
        s.passive_motion(x, y);
    else if (game_mode == MODE_GAME)
        deliver({DEMO_MOTION, x - window_center_x, y - window_center_y, 1});
    else if (window_width > 0 && window_height > 0)
        deliver({DEMO_MOTION, x * FRACTION / window_width, y * FRACTION / window_height, 0});
}
// The pointer the page holds (a browser's pointer lock) moved: in the game a turn, as a pointer
// that left the centre by (dx, dy); in the menu the menu's pointer moves, kept in the window.
int held_x = 0, held_y = 0;
void on_held_move(int dx, int dy) {
    if (game_mode == MODE_GAME) {
        on_motion(window_center_x + dx, window_center_y + dy);
        return;
    }
    held_x = std::clamp(held_x + dx, 0, std::max(0, window_width - 1));
    held_y = std::clamp(held_y + dy, 0, std::max(0, window_height - 1));
    on_motion(held_x, held_y);
}
void on_key(unsigned char key, int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.keyboard) return;
    if (route == TO_MODE)
        s.keyboard(key, x, y);
    else
        deliver({DEMO_KEY, key, 1, 0});
}
void on_key_up(unsigned char key, int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.keyboard_up) return;
    if (route == TO_MODE)
        s.keyboard_up(key, x, y);
    else
        deliver({DEMO_KEY, key, 0, 0});
}
void on_special(int key, int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.special) return;
    if (route == TO_MODE)
        s.special(key, x, y);
    else
        deliver({DEMO_SPECIAL, key, 1, 0});
}
void on_special_up(int key, int x, int y) {
    const CallbackSet s = callback_set(game_mode);
    if (!s.special_up) return;
    if (route == TO_MODE)
        s.special_up(key, x, y);
    else
        deliver({DEMO_SPECIAL, key, 0, 0});
}
void on_idle() {
    if (route == TO_MODE) {
        callback_set(game_mode).idle();
        return;
    }
    // The frame's one reading of each real clock.
    set_perf_clock_source(nullptr);
    set_calendar_source(nullptr);
    deliver(frame_clock_reading(perf_counter_now(), calendar_seconds_now()));
}

} // namespace

void register_glut_callbacks() {
    glutDisplayFunc(on_display);
    glutReshapeFunc(on_reshape);
    glutMouseFunc(on_mouse);
    register_pointer_motion(on_motion, on_held_move);
    glutKeyboardFunc(on_key);
    glutKeyboardUpFunc(on_key_up);
    glutSpecialFunc(on_special);
    glutSpecialUpFunc(on_special_up);
    glutIdleFunc(on_idle);
}

void record_glut_events() {
    route = TO_RECORDING;
}

void ignore_glut_events() {
    route = TO_NOBODY;
    glutIdleFunc(nullptr);
}
