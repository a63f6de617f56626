// SPDX-License-Identifier: MIT
// One game tick: every gameplay step in its fixed order, on the input the front end gathered
// since the previous tick. It needs no window: a whole game can run through it headless.
#pragma once

#include <cstdint>

// What the player did since the previous tick. The swing and the pointer's turn are not here:
// they act at once, since the frame drawn before the next tick already shows them.
struct TickInput {
    int32_t move_keys = 0;        // the movement keys held (MOVE_* bits)
    bool jump = false;            // Space was pressed
    float jump_yaw = 0.0f;        // the hero's yaw at the first such press: the jump's direction
    bool toggle_god_mode = false; // 'g' was pressed an odd number of times
};

// The movement keys held when the hero last left the ground: in the air they keep steering.
extern int32_t move_keys_latched;

enum TickOutcome {
    TICK_PLAYING,
    TICK_DEATH_OVER, // the hero's death sequence is over: back to the menu (the rest of the
                     // tick was skipped)
    TICK_WON,        // the Fuerst's death animation ended in this tick
};

TickOutcome run_game_tick(const TickInput& input);
