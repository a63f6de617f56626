// SPDX-License-Identifier: MIT
#include "game/shell/comfort.h"

#include "game/clock/game_clock.h"
#include "game/overlay/hud.h"
#include "game/shell/config.h"
#include "game/sound/sound.h"
#include "game/world/hero.h"
#include "platform/clock.h"

namespace {

// The flash stays at full strength long enough to be seen in the middle of a fight, then fades:
// a blow lands about once a second, so each flash is gone before the next one.
constexpr double HURT_FLASH_HOLD = 0.3;
constexpr double HURT_FLASH_FADE = 0.5;
int32_t last_hit_points = 0;
int64_t hurt_at = 0;
bool hurt_shown = false;

} // namespace

void apply_comfort_settings() {
    set_sound_volumes(comfort.music_volume, comfort.effects_volume);
}

void comfort_mouse_turn(int dx, int dy, float& turn_x, float& turn_y) {
    // Ten units a pixel, which hero_turn makes 100 / fps degrees.
    turn_x = static_cast<float>(dx * 10);
    turn_y = static_cast<float>(dy * 10);
    if (comfort.steady_mouse_look > 0 && hero.turn_speed > 0 && frames_per_second > 0) {
        // The units that hero_turn makes this many degrees a pixel at the current frame rate.
        const float units =
            comfort.steady_mouse_look * static_cast<float>(frames_per_second) / hero.turn_speed;
        turn_x = static_cast<float>(dx) * units;
        turn_y = static_cast<float>(dy) * units;
    }
    if (comfort.mouse_sensitivity != 1) {
        turn_x *= comfort.mouse_sensitivity;
        turn_y *= comfort.mouse_sensitivity;
    }
    if (comfort.invert_mouse) turn_y = -turn_y;
}

void note_hero_hit_points() {
    if (comfort.hurt_flash && hero.hit_points < last_hit_points) {
        hurt_at = perf_counter_now();
        hurt_shown = true;
    }
    last_hit_points = hero.hit_points;
}

void draw_comfort_marks(int window_width, int window_height) {
    float flash = 0;
    if (hurt_shown) {
        const double age = seconds_since(hurt_at, perf_counter_now());
        const double fading = (age - HURT_FLASH_HOLD) / HURT_FLASH_FADE;
        flash = fading <= 0 ? 1 : fading < 1 ? static_cast<float>(1 - fading) : 0;
        hurt_shown = flash > 0;
    }
    if (comfort.crosshair || flash > 0)
        draw_view_marks(comfort.crosshair, flash, window_width, window_height);
}
