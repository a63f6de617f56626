// SPDX-License-Identifier: MIT
// One game tick: every gameplay step in its fixed order, on the input the front end gathered
// since the previous tick. It needs no window: a whole game can run through it headless.
#pragma once

#include <cstdint>

struct TickInput {
    int32_t move_keys = 0; // the movement keys held (MOVE_* bits)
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
