// SPDX-License-Identifier: MIT
// The GLUT calls the browser's GLUT lacks. A page has no video modes, no pointer to move and
// no key repeat to switch off: game mode is a window the size of the canvas, the pointer is
// held by the page's pointer lock, and repeated keys are dropped by the page before they reach
// the game.
#include <GL/freeglut.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {
int mode_width = 0, mode_height = 0;
}

extern "C" {

void glutInitDisplayString(const char*) {}

int glutGetWindow(void) {
    return emscripten_webgl_get_current_context() != 0 ? 1 : 0;
}

// WIDTHxHEIGHT of the mode becomes the canvas's size; the rest of the string means nothing here.
void glutGameModeString(const char* mode) {
    mode_width = mode_height = 0;
    if (!mode || std::sscanf(mode, "%dx%d", &mode_width, &mode_height) != 2 || mode_width <= 0 ||
        mode_height <= 0)
        mode_width = mode_height = 0;
}

int glutEnterGameMode(void) {
    if (mode_width == 0) return 0; // the game then opens a window at the page's size
    glutInitWindowSize(mode_width, mode_height);
    return glutCreateWindow("Durnhold");
}

void glutLeaveGameMode(void) {}

void glutIgnoreKeyRepeat(int) {}

void glutWarpPointer(int, int) {}

void glutMainLoopEvent(void) {
    emscripten_sleep(0);
}
}
