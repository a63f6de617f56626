// SPDX-License-Identifier: MIT
// What the page (and the browser tests that drive it) can read of the running game, as
// Module._dh_page_state(): the game mode, the hero's position and heading, whether the hero's
// sword is swinging and whether the main loop has shown the menu (its first reshape), in a few
// numbers that a test compares before and after a key or a click.
#include "game/shell/modes.h"
#include "game/sound/sound.h"
#include "game/world/figure.h"
#include "game/world/hero.h"

#include <emscripten.h>

namespace {
// mode, x, y, z, swing (ST_ATTACK, 0 when still), running (1 once the menu was shown), yaw
double page_state[7];
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const double* dh_page_state() {
    page_state[0] = game_mode;
    page_state[1] = hero.position.x;
    page_state[2] = hero.position.y;
    page_state[3] = hero.position.z;
    page_state[4] = hero.state[ST_ATTACK];
    page_state[5] = menu_song_pending ? 0 : 1;
    page_state[6] = hero.rotation.y;
    return page_state;
}
