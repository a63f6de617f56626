// SPDX-License-Identifier: MIT
// The pointer in the browser. While the page holds the pointer (pointer lock), the motion comes
// from the browser's own mouse events, whose movementX and movementY are the event's movement;
// GLUT's motion callback then says nothing useful (a position that stops at the window's edge,
// reported one event late) and is dropped. Without the lock GLUT's positions serve as on a
// desktop.
#include "platform/pointer_motion.h"

#include <GL/freeglut.h>

#include <emscripten/html5.h>

namespace {

void (*absolute_motion)(int, int) = nullptr;
void (*held_motion)(int, int) = nullptr;

bool pointer_held() {
    EmscriptenPointerlockChangeEvent status{};
    return emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isActive;
}

void glut_motion(int x, int y) {
    if (absolute_motion && !pointer_held()) absolute_motion(x, y);
}

EM_BOOL browser_motion(int, const EmscriptenMouseEvent* event, void*) {
    if (!held_motion || !pointer_held()) return EM_FALSE;
    if (event->movementX != 0 || event->movementY != 0)
        held_motion(int(event->movementX), int(event->movementY));
    return EM_FALSE;
}

} // namespace

void register_pointer_motion(void (*motion)(int x, int y), void (*held_move)(int dx, int dy)) {
    absolute_motion = motion;
    held_motion = held_move;
    glutPassiveMotionFunc(glut_motion);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                      browser_motion);
}
