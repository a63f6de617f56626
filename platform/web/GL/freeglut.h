// SPDX-License-Identifier: MIT
// The web build's <GL/freeglut.h>: the browser's GLUT declares the freeglut calls the game makes
// but implements only some of them; glut_web.cpp gives the rest their meaning in a page.
#pragma once

#include <GL/freeglut_std.h>

#ifdef __cplusplus
extern "C" {
#endif
// One turn of the page's event loop: the browser draws the canvas and delivers input.
void glutMainLoopEvent(void);
#ifdef __cplusplus
}
#endif
