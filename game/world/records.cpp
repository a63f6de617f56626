// SPDX-License-Identifier: MIT
// The one hero and the weapon list. Their contents are set up by the level builder and the
// weapons' start-up.
#include "game/world/hero.h"
#include "game/world/weapon.h"

#include <cmath>

Hero hero;
Weapon* weapon_list[WEAPON_LIST_SIZE] = {};

namespace {
struct SinCos {
    float s, c;
};
// A rotation by degrees as the GL computes it: the angle in radians in double, its sine and
// cosine in single precision.
SinCos rotation_of(float degrees) {
    const float radians = static_cast<float>(degrees * 3.14159265358979323846 / 180.0);
    return {std::sin(radians), std::cos(radians)};
}
} // namespace

Vec3 view_direction(const Hero& h) {
    // The camera turns the world by -pitch about x, then by -yaw about y: its third column is
    // (sin b, -sin a cos b, cos a cos b) for a = -pitch and b = -yaw.
    const SinCos a = rotation_of(-h.rotation.x);
    const SinCos b = rotation_of(-h.rotation.y);
    return {b.s, -a.s * b.c, -(a.c * b.c)};
}
