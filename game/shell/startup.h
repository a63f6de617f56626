// SPDX-License-Identifier: MIT
// The one-time start-up routine and the way the game ends on Escape.
#pragma once

// Timers, sound, the renderer's start-up (swap interval, fixed GL state, textures, weapons), font,
// start menu and end screen, in that order. Ends the process on a sound failure.
void initialise_game();

// Puts back the swap interval the program started with and ends the process with exit code 0.
[[noreturn]] void quit_game();
