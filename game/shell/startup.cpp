// SPDX-License-Identifier: MIT
#include "game/shell/startup.h"

#include "game/overlay/overlay_start_up.h"
#include "game/render/render_start_up.h"
#include "game/shell/timing.h"
#include "game/sound/sound.h"

#include <cstdlib>

void initialise_game() {
    start_timers();
    // Version check, the library at 32000 Hz with 64 channels, the three songs, the game song's
    // volume and the ten samples; ends the process on failure.
    start_sound();
    render_start_up();
    // The font, the start menu with its buttons and the end screen's picture.
    overlay_start_up();
}

void quit_game() {
    render_shut_down();
    std::exit(0);
}
