// SPDX-License-Identifier: MIT
// Combat: attack and damage rolls against armour, damage and the killing of a figure, the hero's
// three-stage swing with its hit test by distance and view angle, a monster's blow at the hero,
// and the held weapon's resting place in view.
#pragma once

#include "game/world/hero.h"
#include "game/world/monster.h"

// Whether the figure's weapon is the Deathbringer (its name contains the whole weapon name).
bool wields_deathbringer(const Figure& figure);

int32_t attack_roll(const Figure& figure);
int32_t damage_roll(const Figure& figure);
int32_t defense(const Figure& figure);

// Takes amount off the hit points; true when this took them below 0 and killed the figure.
bool take_damage(Figure& figure, int32_t amount);

struct NearestFigure {
    Monster* figure = nullptr; // none when no figure of the scene lives
    float distance = 1000000.0f;
    Vec3 to = {}; // from (x, z) to the figure, in the horizontal plane
};
// The living figure of the scene nearest to (x, z) in the horizontal plane; ties keep the
// earlier figure.
NearestFigure nearest_figure(float x, float z);

// Degrees between the horizontal vectors a and b.
double angle_2d(float ax, float az, float bx, float bz);

// One tick of the hero's swing while ST_ATTACK is not 0; the hit is decided once per swing, at
// the end of the first stage.
void hero_attack_step(Hero& hero);

// A monster's blow at the hero.
void monster_strike(Monster& monster);

void place_weapon_view(Hero& hero, float x, float y, float z);
void set_weapon_angles(Hero& hero, float a, float b, float c);
