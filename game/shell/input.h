// SPDX-License-Identifier: MIT
// Keyboard and mouse callbacks of both modes.
#pragma once

void menu_key(unsigned char key, int x, int y);
void menu_special_key(int key, int x, int y);
void menu_mouse(int button, int state, int x, int y);
// menu_mouse and game_special_key with no window: Back from the end screen builds the level
// without GL objects, F3 and F6 only switch (nothing to change in the GL).
void menu_mouse_headless(int button, int state, int x, int y);
void game_special_key_headless(int key, int x, int y);
void menu_pointer_motion(int x, int y);

void game_key(unsigned char key, int x, int y);
void game_key_up(unsigned char key, int x, int y);
void game_special_key(int key, int x, int y);
void game_mouse(int button, int state, int x, int y);
void game_pointer_motion(int x, int y);
// game_pointer_motion without warping the pointer back to the centre: the hero's turn.
void game_pointer_turn(int x, int y);

// Whether Escape now ends the program (everywhere but on the options screen, where it goes back):
// a replay ends at such an Escape, as the recording did.
bool escape_ends_the_game();

// The movement-key bit of a character, or 0 for any other key.
int movement_bit(unsigned char key);
