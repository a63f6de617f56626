// SPDX-License-Identifier: MIT
// Input state and the shell's own switches: the movement-key mask (the tick's input) and the help
// and frame-rate toggles. All start at 0 and keep their values for the whole run, across mode
// switches and restarts. The display toggles are render's (game/render/render_state.h).
#pragma once

#include <cstdint>

extern int32_t move_keys;

extern int32_t help_toggle;
extern int32_t show_fps;
