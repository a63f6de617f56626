// SPDX-License-Identifier: MIT
// What the comfort settings of the configuration file change in the running game: the volumes,
// how the mouse turns the hero, the crosshair and the hurt flash. With the defaults each of
// these leaves the game exactly as it is without them.
#pragma once

// Hands the volumes and the crosshair setting of `comfort` on; once after the start-up, or after
// a demo's settings replaced the file's.
void apply_comfort_settings();

// The turn handed to hero_turn for a pointer moved by (dx, dy) pixels from the window centre.
void comfort_mouse_turn(int dx, int dy, float& turn_x, float& turn_y);

// Once a tick: a loss of hit points starts the hurt flash (when it is on).
void note_hero_hit_points();

// Draws the crosshair and the hurt flash over the view, as the settings ask.
void draw_comfort_marks(int window_width, int window_height);
