// SPDX-License-Identifier: MIT
// How the pointer's motion reaches the game. On a desktop the window reports where the pointer
// is (GLUT's passive motion) and the game warps it back to the centre for mouse look. A browser
// cannot move the pointer: the page holds it (pointer lock), and while it is held only the
// movement of each event is known, which goes to held_move instead.
#pragma once

// motion: the pointer at (x, y) in the window, while nobody holds it. held_move: a movement of
// (dx, dy) pixels of the pointer the page holds (never called on a desktop).
void register_pointer_motion(void (*motion)(int x, int y), void (*held_move)(int dx, int dy));
