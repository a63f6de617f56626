// SPDX-License-Identifier: MIT
#include "game/shell/toggles.h"

// Defined here once; other files reach these through the extern declarations in toggles.h.
TickInput tick_input;

int32_t help_toggle = 0;
int32_t show_fps = 0;
