// SPDX-License-Identifier: MIT
#include "game/world/vec3.h"

#include <cmath>

namespace {
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
}

float length(Vec3 v) {
    return std::sqrt(dot(v, v));
}

float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}

Vec3 normalize(Vec3 v) {
    return v * (1.0f / length(v));
}

float angle_between(Vec3 a, Vec3 b) {
    const float angle = std::acos(dot(a, b) / (length(a) * length(b)));
    // acos also returns NaN when rounding pushes the ratio just past ±1 for parallel vectors;
    // these also give 0.
    return std::isnan(angle) ? 0.0f : angle;
}

double signed_sin_sq(double deg) {
    const double s = std::sin(deg / DEGREES_PER_RADIAN);
    // Squaring drops the sign, and the next line puts it back: at -30° the sine is -0.5 and the
    // result is -0.25.
    const double sq = std::pow(s, 2);
    return s < 0 ? -sq : sq;
}

double signed_cos_sq(double deg) {
    const double c = std::cos(deg / DEGREES_PER_RADIAN);
    const double sq = std::pow(c, 2);
    return c < 0 ? -sq : sq;
}

bool point_in_polygon(Vec3 p, const Vec3* corners, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += angle_between(corners[i] - p, corners[(i + 1) % n] - p);
    // The bound sits a little below 2π, so a point inside still passes after rounding in the
    // summed angles; a point outside sums to much less.
    return sum >= 6.276902121872407;
}
