// SPDX-License-Identifier: MIT
#include "game/play/combat.h"

#include "game/clock/game_clock.h"
#include "game/play/dice.h"
#include "game/play/message_queue.h"
#include "game/play/monsters.h"
#include "game/play/weapons.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"

#include <cmath>
#include <iostream>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr int32_t DEATHBRINGER_MODIFIER = 8; // the modifier of score 27
constexpr int32_t DEATHBRINGER_ARMOR = 5;
// A swing can hit only a figure less than this many degrees off the view direction, measured in
// the horizontal plane.
constexpr float HIT_ANGLE = 40.0f;

// The Deathbringer replaces the strength modifier with a fixed 8; otherwise strength indexes
// ability_modifier, so it must lie in 0 to 27.
int32_t blow_modifier(const Figure& f) {
    return wields_deathbringer(f) ? DEATHBRINGER_MODIFIER : ability_modifier[f.strength];
}

// The hit test at the end of the swing's first stage.
void resolve_swing(Hero& h) {
    const Vec3 p = h.position;
    // Only the nearest living figure is tested, so a nearer figure outside the angle shields a
    // farther one that lies inside it.
    const NearestFigure nearest = nearest_figure(p.x, p.z);
    const Vec3 view = view_direction(h);
    const double a = angle_2d(nearest.to.x, nearest.to.z, view.x, view.z);
    std::cerr << "DEBUG LINE " << 2193 << " distance_to_nearest_figure=" << nearest.distance
              << ": angle_look2monster=" << a << std::endl;
    Monster* m = nearest.figure;
    // The figure must exist, be closer than its own reach and lie within HIT_ANGLE of the view.
    if (m && nearest.distance < m->reach && a < HIT_ANGLE) {
        // A roll equal to the defence hits; e.g. a d20 of 12, attack bonus 2 and strength 15
        // (modifier 2) make 16, enough against a defence of 16.
        if (attack_roll(h) >= defense(*m)) {
            play_sample(SND_HIT);
            take_damage(*m, damage_roll(h));
            return;
        }
    }
    play_sample(SND_WHOOSH);
}

} // namespace

bool wields_deathbringer(const Figure& f) {
    return f.weapon && f.weapon->name.find(DEATHBRINGER_NAME) != std::string::npos;
}

int32_t attack_roll(const Figure& f) {
    return dice_roll(D20) + f.attack_bonus + blow_modifier(f);
}

int32_t damage_roll(const Figure& f) {
    // The figure must hold a weapon; the weapon's own dice set the base damage.
    int32_t damage = dice_roll(*f.weapon->damage);
    if (f.weapon->no_strength_bonus != 1) damage += blow_modifier(f);
    // At least 1: a gauntlet rolling 1 with modifier -3 would give -2, which becomes 1.
    return damage < 1 ? 1 : damage;
}

int32_t defense(const Figure& f) {
    return f.armor_class + (wields_deathbringer(f) ? DEATHBRINGER_ARMOR : 0);
}

bool take_damage(Figure& f, int32_t amount) {
    f.hit_points -= amount;
    if (f.name.find("held") == std::string::npos)
        post_alert("Hit: " + std::to_string(amount) +
                       "    Monster: " + std::to_string(f.hit_points),
                   1.5f, 0.3f);
    std::cerr << "\nDEBUG LINE " << 1600 << ":  Treffer: dmg=" << amount << std::endl;
    // Exactly 0 survives: 5 hit points and 5 damage leave 0 and return false, while 6 damage
    // leaves -1 and kills.
    if (f.hit_points >= 0) return false;
    std::cerr << "\nDEBUG LINE " << 1604 << ":  Held: HitPoints=" << hero.hit_points << std::endl;
    std::cerr << "\nDEBUG LINE " << 1605 << ":  Monster tot: HitPoints=" << f.hit_points
              << std::endl;
    // The hero has no death animation: the action only marks it killed.
    figure_set_action(f, ST_KILLED, 1);
    if (f.name.find("teletub") != std::string::npos) play_sample(SND_MESSAGE);
    return true;
}

NearestFigure nearest_figure(float x, float z) {
    NearestFigure best;
    for (Monster& m : scene.figures) {
        // Figures in the death animation or already killed are skipped; the starting distance of
        // 1000000 leaves any figure that far or farther unchosen.
        if (m.state[ST_DEATH] != 0 || m.state[ST_KILLED] != 0) continue;
        const float dx = m.position.x - x, dz = m.position.z - z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < best.distance) {
            best.figure = &m;
            best.distance = d;
        }
    }
    if (best.figure) best.to = {best.figure->position.x - x, 0.0f, best.figure->position.z - z};
    return best;
}

double angle_2d(float ax, float az, float bx, float bz) {
    const double lengths = std::sqrt(static_cast<double>(ax) * ax + static_cast<double>(az) * az) *
                           std::sqrt(static_cast<double>(bx) * bx + static_cast<double>(bz) * bz);
    // Without a direction there is no angle to miss by.
    if (lengths == 0.0) return 0.0;
    // Rounding can take the cosine of a straight line just past 1.
    const double c = std::fmax(
        -1.0,
        std::fmin(1.0, (static_cast<double>(ax) * bx + static_cast<double>(az) * bz) / lengths));
    // The result lies in 0 to 180; e.g. (1, 0) against (0, 1) gives cosine 0 and 90 degrees.
    return std::acos(c) * DEGREES_PER_RADIAN;
}

void hero_attack_step(Hero& h) {
    // Each stage moves by speed / fps per tick; e.g. speed 60 at 30 fps moves 2 per tick.
    const float fps = static_cast<float>(frames_per_second);
    switch (h.state[ST_ATTACK]) {
    case 1: // the weapon leaves the view to the right
        h.weapon_offset.x += h.swing_x.speed / fps;
        // Only going past `to` ends the stage; the hit is resolved here, once, before the offset
        // snaps back and the sweep starts at swing_turn.from.
        if (h.weapon_offset.x > h.swing_x.to) {
            h.state[ST_ATTACK] = 2;
            resolve_swing(h);
            h.weapon_offset.x = h.weapon_base_offset.x;
            h.weapon_angles.y = h.swing_turn.from;
        }
        break;
    case 2: // the blow sweeps across the view
        h.weapon_angles.y += h.swing_turn.speed / fps;
        if (h.weapon_angles.y > h.swing_turn.to) {
            h.state[ST_ATTACK] = 3;
            h.weapon_angles.y = h.weapon_base_angles.y;
            h.weapon_offset.y = h.swing_y.from;
        }
        break;
    case 3: // the weapon comes back up
        h.weapon_offset.y += h.swing_y.speed / fps;
        if (h.weapon_offset.y > h.swing_y.to) {
            // Back at 0 the swing is over, and the weapon returns to its resting place and angles.
            h.state[ST_ATTACK] = 0;
            place_weapon_view(h, 0.25f, -0.37f, -1.0f);
            set_weapon_angles(h, -30.0f, 20.0f, 0.0f);
        }
        break;
    default:
        break;
    }
}

void monster_strike(Monster& m) {
    if (attack_roll(m) >= defense(hero)) {
        // In god mode a hit still plays its sound but does no damage.
        if (hero.state[ST_GOD_MODE] != 1) take_damage(hero, damage_roll(m));
        play_sample(SND_STONE);
    } else {
        play_sample(SND_KLIRR);
    }
}

void place_weapon_view(Hero& h, float x, float y, float z) {
    // Current and base offsets are set together, so the weapon rests where it is placed; the sway
    // restarts from phase 0.
    h.weapon_offset = h.weapon_base_offset = {x, y, z};
    h.sway_x.phase = h.sway_y.phase = 0;
    h.sway_x.speed = 4.5f;
    h.sway_y.speed = 3.1f;
}

void set_weapon_angles(Hero& h, float a, float b, float c) {
    // Sets current and base angles alike; the base angles are what stage 2 of the swing restores.
    h.weapon_angles = h.weapon_base_angles = {a, b, c};
}
