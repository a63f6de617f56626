// SPDX-License-Identifier: MIT
// The monsters' three passes of every game tick: behaviour (engage, turn, attack), movement
// (patrol) and the per-figure step (keyframes, blows, the end of a death).
#include "game/clock/game_clock.h"
#include "game/play/combat.h"
#include "game/play/monsters.h"
#include "game/play/movement.h"
#include "game/play/weapons.h"
#include "game/world/scene.h"

#include <algorithm>
#include <cmath>

const char* const FUERST_NAME = "fuerstdf";

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr float TURN_DEGREES_PER_SECOND = 90.0f;

// Degrees from the figure's facing to the horizontal direction d, counter-clockwise seen from
// above, 0 to 360.
double bearing(const Figure& m, Vec3 d) {
    const Vec3 facing{static_cast<float>(signed_sin_sq(m.rotation.y)), 0.0f,
                      static_cast<float>(signed_cos_sq(m.rotation.y))};
    const Vec3 flat{d.x, 0.0f, d.z};
    double b = angle_between(facing, flat) * DEGREES_PER_RADIAN;
    if (cross(facing, flat).y < 0) b = 360.0 - b;
    return b;
}

bool arrived(const Key& k) {
    return (k.from < k.to && k.value >= k.to) || (k.from >= k.to && k.value <= k.to);
}

// Advances one channel's key; counts it as held or, once it has reached its end, as done.
void step_key(Key& k, float& out, float fps, int& done, int& held) {
    if (k.from == k.to) {
        ++held;
        return;
    }
    k.value += k.speed / fps;
    out = k.value;
    if (arrived(k)) ++done;
}

// The dead figure's weapon, if it carried one of the list, lies where it fell, one unit up.
void drop_weapon(const Monster& m) {
    const Item& carried = m.inventory[0];
    if (item_kind(carried) != ITEM_WEAPON) return;
    for (Weapon* w : weapon_list) {
        if (!w) break;
        if (w->name.find(carried.name) == std::string::npos) continue;
        w->state[ITEM_CARRY_STATE] = 0;
        w->position = {m.position.x, m.position.y + 1.0f, m.position.z};
        w->home = w->position;
        w->state[ITEM_DROP_LOCK] = 1;
        return;
    }
}

// The animation has run out on every part: loops restart, an attack rests, a death ends.
// True when the figure is to be removed.
bool animation_ended(Monster& m) {
    switch (m.animation) {
    case ANIM_ATTACK:
        set_animation(m, ANIM_REST);
        m.state[ST_ATTACK] = 0;
        return false;
    case ANIM_WALK:
        set_animation(m, ANIM_WALK);
        m.state[ST_WALK] = 1;
        return false;
    case ANIM_IDLE:
        set_animation(m, ANIM_IDLE);
        m.state[ST_IDLE] = 1;
        return false;
    case ANIM_DEATH:
        m.state[ST_KILLED] = 0;
        m.state[ST_DEATH] = 1;
        // The Fuerst stays where it fell: the game is won.
        if (m.name == FUERST_NAME) return false;
        drop_weapon(m);
        return true;
    default:
        return false;
    }
}

void turn(Figure& m, int16_t state_index, float direction, float fps) {
    if (m.state[state_index] == 0) figure_set_action(m, state_index, 1);
    m.rotation.y += direction * TURN_DEGREES_PER_SECOND / fps;
}

} // namespace

double foot_lift(const Figure& f) {
    const double to_radians = 3.14159265358979323846 / 180.0;
    const double a7 = f.part_angle[7].x, a8 = f.part_angle[8].x;
    const double a9 = f.part_angle[9].x, a10 = f.part_angle[10].x;
    const double x = f.hip_height - (std::cos((a10 - a9) * to_radians) * f.shin_length +
                                     std::cos(a9 * to_radians) * f.thigh_length);
    const double y = f.hip_height - (std::cos((a8 - a7) * to_radians) * f.shin_length +
                                     std::cos(a7 * to_radians) * f.thigh_length);
    return -std::min(x, y);
}

bool monster_step(Monster& m) {
    if (m.state[ST_DEATH] == 1 || m.animation == ANIM_REST) return false;
    const float fps = static_cast<float>(frames_per_second);
    for (int p = 0; p < FIGURE_PART_COUNT; ++p) {
        const int bit = 1 << p;
        if ((m.active_parts & bit) == 0) continue;
        const int key = m.current_key[p];
        // A part without keys for this animation has nothing to play.
        if (key >= m.animation_ranges[m.animation][p].end ||
            static_cast<size_t>(key) >= m.offset_tracks[3 * p].size()) {
            m.active_parts &= ~bit;
        } else {
            int done = 0, held = 0;
            for (int c = 0; c < 3; ++c) {
                step_key(m.offset_tracks[3 * p + c][key], m.part_offset[p][c], fps, done, held);
                step_key(m.angle_tracks[3 * p + c][key], m.part_angle[p][c], fps, done, held);
            }
            m.foot_lift = foot_lift(m);
            if (held == 6) m.active_parts &= ~bit;
            // The first channel to arrive ends the keyframe for all six.
            if (done >= 1) {
                m.current_key[p] += 1;
                if (m.animation == ANIM_ATTACK && p == 1 &&
                    m.current_key[1] == m.animation_ranges[ANIM_ATTACK][1].first + 1)
                    monster_strike(m);
                if (m.current_key[p] == m.animation_ranges[m.animation][p].end)
                    m.active_parts &= ~bit;
            }
        }
        if (m.active_parts == 0 && animation_ended(m)) return true;
    }
    return false;
}

void monster_behaviour_pass(Scene& s) {
    const float fps = static_cast<float>(frames_per_second);
    for (Monster& m : s.figures) {
        const Vec3 d = hero.position - m.position;
        if (length(d) < m.attack_range && std::fabs(d.y) < 3.0f) {
            if (m.state[ST_WALK] == 1) figure_set_action(m, ST_WALK, 0);
            if (m.state[ST_TURN_TO_WAYPOINT] == 1) figure_set_action(m, ST_TURN_TO_WAYPOINT, 0);
            if (m.state[ST_ATTACK] != 0 || m.state[ST_KILLED] != 0 || m.state[ST_DEATH] != 0 ||
                m.state[ST_PASSIVE] != 0)
                continue;
            const double b = bearing(m, d);
            if ((b < 40 || b > 320) && m.state[ST_TURN_TO_HERO] == 0)
                figure_set_action(m, ST_ATTACK, 1);
            else if (b > 20 && b <= 180)
                turn(m, ST_TURN_TO_HERO, 1.0f, fps);
            else if (b > 180 && b < 340)
                turn(m, ST_TURN_TO_HERO, -1.0f, fps);
            else if (m.state[ST_TURN_TO_HERO] == 1)
                figure_set_action(m, ST_TURN_TO_HERO, 0);
        } else if (m.state[ST_KILLED] == 0 && m.state[ST_DEATH] == 0) {
            // A dead figure (the Fuerst stays in the scene) keeps its last pose.
            if (m.state[ST_ATTACK] == 1) figure_set_action(m, ST_ATTACK, 0);
            if (m.state[ST_TURN_TO_HERO] == 1) figure_set_action(m, ST_TURN_TO_HERO, 0);
            if (m.state[ST_WALK] == 0 && m.state[ST_IDLE] == 0) figure_set_action(m, ST_WALK, 1);
        }
    }
}

void monster_patrol(Monster& m) {
    if (m.waypoints.empty() || m.state[ST_WALK] != 1 || m.state[ST_KILLED] != 0 ||
        m.state[ST_DEATH] != 0)
        return;
    const float fps = static_cast<float>(frames_per_second);
    Vec3 target = m.waypoints[m.waypoint_index];
    if (length(target - m.position) < 0.05f) {
        m.waypoint_index = static_cast<int16_t>((m.waypoint_index + 1) % m.waypoints.size());
        target = m.waypoints[m.waypoint_index];
    }
    const double b = bearing(m, target - m.position);
    if (b > 2 && b <= 180) {
        m.state[ST_TURN_TO_WAYPOINT] = 1;
        m.rotation.y += TURN_DEGREES_PER_SECOND / fps;
    } else if (b > 180 && b < 358) {
        m.state[ST_TURN_TO_WAYPOINT] = 1;
        m.rotation.y -= TURN_DEGREES_PER_SECOND / fps;
    } else {
        m.state[ST_TURN_TO_WAYPOINT] = 0;
        // The hero's walking step faces -z at yaw 0, a monster +z.
        hero_move(m, 180.0f, 1.0f);
    }
}

void monster_movement_pass(Scene& s) {
    for (Monster& m : s.figures)
        monster_patrol(m);
}

bool monster_step_pass(Scene& s) {
    std::vector<uint32_t> finished;
    bool won = false;
    for (Monster& m : s.figures) {
        const bool dead_before = m.state[ST_DEATH] == 1;
        if (monster_step(m))
            finished.push_back(m.id);
        else if (!dead_before && m.state[ST_DEATH] == 1)
            won = true; // only the Fuerst's death ends without its leaving
    }
    if (!finished.empty()) scene_erase_ids(s.figures, finished);
    return won;
}
