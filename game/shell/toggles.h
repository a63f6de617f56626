// SPDX-License-Identifier: MIT
// Input state and the shell's own switches: the tick's input gathered from the events since the
// last tick (the movement-key mask, jump, god mode) and the help and frame-rate toggles. All start
// at 0 and keep their values for the whole run, across mode switches and restarts. The display
// toggles are render's (game/render/render_state.h).
#pragma once

#include "game/play/tick.h"

#include <cstdint>

extern TickInput tick_input;

extern int32_t help_toggle;
extern int32_t show_fps;
