// SPDX-License-Identifier: MIT
// The changes between the menu and the game, in one place: entering the game, going back to the
// menu, the end screen and the restart after death; and the game mode's step, which runs the
// gameplay tick on the keys held and then the change the tick asked for.
#pragma once

// The game mode, as it was left (Enter in the menu, Back from the controls).
void enter_game();

// The Start button: the menu song stops, the game mode starts with the game song.
void start_game();

// F1 in the game: the controls screen in the menu mode.
void show_controls_from_game();

// Back from the controls: to the main screen, or to the game once it has been entered.
void back_to_main_menu_or_game();

// How the level is built again: with its lists, lightmaps and buffers, or (a replay with no
// window) only the scene the rules see.
enum LevelGl { LEVEL_WITH_GL, LEVEL_WITHOUT_GL };

// The restart after death: back to the start menu with a freshly built level.
void restart_after_death(LevelGl gl = LEVEL_WITH_GL);

// The end of the game, when the Fuerst's death animation has ended: the end screen in menu mode
// with the win song.
void end_of_game();

// Back from the end screen: a freshly built level and the start menu with its song.
void leave_end_screen(LevelGl gl = LEVEL_WITH_GL);

// Empties the scene and builds the level again. The lights' positions are sent afresh in world
// space first: lightmaps computed during the build read them back, and the last frame left them
// in the camera's space.
void rebuild_level(LevelGl gl = LEVEL_WITH_GL);

// One gameplay tick, then the restart or the end of the game when the tick brought them about.
void game_step(LevelGl gl = LEVEL_WITH_GL);
