// SPDX-License-Identifier: MIT
#include "game/play/movement.h"

#include "game/clock/game_clock.h"
#include "game/sound/sound.h"

#include <algorithm>
#include <cmath>

// The index is the movement mask: 9 (w and a) gives 45, 5 (s and a) 135, and 3 (a and d) or 12 (w
// and s) give -1.
const float direction_table[16] = {-1, 90, 270, -1, 180, 135, 225, -1,
                                   0,  45, 315, -1, -1,  -1,  -1,  -1};

// ST_AIR 0 or 2 means falling, 1 rising, 3 the rise's end; since t is 4 x seconds, the rise lasts
// pi/8 seconds and climbs 6/4 = 1.5 units.
void hero_vertical_motion(Figure& figure, double t) {
    int16_t& air = figure.state[ST_AIR];
    const double fps = frames_per_second;
    if (air == 0 || air == 2) {
        air = 2;
        // The fall speeds up over the first quarter period, then holds at FALL_SPEED.
        if (t > HALF_PI)
            figure.position.y -= static_cast<float>(FALL_SPEED / fps);
        else
            figure.position.y += static_cast<float>(std::cos(t + HALF_PI) * FALL_SPEED / fps);
    } else {
        if (t > HALF_PI)
            air = 3;
        else
            figure.position.y += static_cast<float>(std::cos(t) * FALL_SPEED / fps);
    }
}

// In the air the heading stays the one taken at takeoff, so turning does not steer a jump;
// walk_speed 5 at 100 fps with factor 1 moves 0.05 per tick.
void hero_move(Figure& figure, float heading_offset, float factor) {
    const float yaw =
        heading_offset + (figure.state[ST_AIR] != 0 ? figure.takeoff_yaw : figure.rotation.y);
    const double step = figure.walk_speed / static_cast<double>(frames_per_second) * factor;
    figure.position.x -= static_cast<float>(signed_sin_sq(yaw) * step);
    figure.position.z -= static_cast<float>(signed_cos_sq(yaw) * step);
}

// Each wrap adds or removes 360 once: dx 1 at turn_speed 10 and 100 fps takes yaw from 0.05 to
// -0.05, then to 359.95.
void hero_turn(Figure& figure, float dx, float dy) {
    const float fps = static_cast<float>(frames_per_second);
    float& yaw = figure.rotation.y;
    yaw -= dx * figure.turn_speed / fps;
    if (dx > 0 && yaw < 0) yaw += 360;
    if (dx <= 0 && yaw > 360) yaw -= 360;
    float& pitch = figure.rotation.x;
    pitch -= (1.0f / fps) * figure.turn_speed * dy;
    if (dy > 0 && pitch < -60) pitch = -60;
    if (dy <= 0 && pitch > 60) pitch = 60;
}

// Eye height swings between 0.9 and 1.0 of base; each dip below 0.905 of base plays one footstep,
// alternating left and right through the four step states, with water samples on a river.
void hero_step_sounds(Hero& h) {
    const float fps = static_cast<float>(frames_per_second);
    h.eye_height_now = std::cos(h.bob.phase) * h.bob.base * 0.05f + h.bob.base * 0.95f;
    const float threshold = h.bob.base * 0.905f;
    int16_t& step = h.state[ST_STEP];
    const bool river = h.state[ST_ON_RIVER] == 1;
    if (h.eye_height_now < threshold && step == 0) {
        step = 1;
        play_sample(river ? SND_WATER_STEP_L : SND_STEP_L);
    } else if (h.eye_height_now > threshold && step == 1) {
        step = 2;
    } else if (h.eye_height_now < threshold && step == 2) {
        step = 3;
        play_sample(river ? SND_WATER_STEP_R : SND_STEP_R);
    } else if (h.eye_height_now > threshold && step == 3) {
        step = 0;
    }
    h.bob.phase += h.bob.speed / fps;
    // The sway only runs outside an attack, when the swing keys are not moving the weapon.
    if (h.state[ST_ATTACK] == 0) {
        h.weapon_offset.x =
            std::cos(h.sway_x.phase) * h.weapon_base_offset.x * 0.1f + h.weapon_base_offset.x;
        h.weapon_offset.y =
            std::cos(h.sway_y.phase) * h.weapon_base_offset.y * 0.05f + h.weapon_base_offset.y;
        h.sway_x.phase += h.sway_x.speed / fps;
        h.sway_y.phase += h.sway_y.speed / fps;
    }
}

void hero_reset_bob(Hero& h, float phase, float speed) {
    h.bob.phase = phase;
    h.bob.speed = speed;
    // The eye goes back to full height whatever the new phase is.
    h.eye_height_now = h.bob.base;
}

int16_t figure_state(const Figure& figure, int index) {
    return figure.state[index];
}

void figure_set_state(Figure& figure, int index, int16_t value) {
    if (index != ST_ATTACK) {
        figure.state[index] = value;
        return;
    }
    if (value != 1) return;
    figure.state[ST_ATTACK] = 1;
    // Only the global hero gets swing keys; a monster's attack flag is set alone.
    if (&figure == &hero) {
        // A click during a swing starts it again from these values; the weapon is not moved
        // back first.
        hero.swing_x = {hero.weapon_base_offset.x, 2.5f, 0, 5.0f, 0};
        hero.swing_turn = {-60.0f, 60.0f, 0, 400.0f, 0};
        hero.swing_y = {-2.5f, hero.weapon_base_offset.y, 0, 3.0f, 0};
    }
}

// Values above max_hit_points are cut down to it; lower values, negative ones too, are stored as
// given.
void set_hit_points(Figure& figure, int32_t value) {
    figure.hit_points = std::min(value, figure.max_hit_points);
}

void set_speeds(Figure& figure, float turn, float walk) {
    figure.turn_speed = turn;
    figure.walk_speed = walk;
}

void hero_init(Hero& h, float x, float y, float z, float rot_x, float rot_y, float rot_z,
               float eye_height) {
    h = Hero{};
    world_object_init(h, x, y, z, rot_x, rot_y, rot_z);
    h.bob.phase = 0;
    h.bob.speed = 9.0f;
    h.bob.base = eye_height;
    h.eye_height_now = eye_height;
    // Feet at position.y, the eye 1.8 above, the front sphere at head height ahead.
    h.front_sphere = {{0, 1.4f, -0.8f}, 0.5f};
    h.ground_sphere = {{0, 1.0f, 0}, 1.0f};
    h.body_sphere = {{0, 1.0f, 0}, 0.7f};
}
