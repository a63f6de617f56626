// SPDX-License-Identifier: MIT
// The four figures, eleven body parts each, built around their pivots (body_pivots.h): 0 hips,
// 1 torso, 2 head, 3/4 and 5/6 the arms (shoulder, elbow), 7/8 and 9/10 the legs (hip, knee).
// Each part is a mesh in model space; every part of a figure shares one material so the body
// looks the same whichever path draws it.
#include "game/world/body_pivots.h"
#include "game/world/generate/models.h"

#include <functional>

namespace {

constexpr float PI = 3.14159265f;

MaterialDef body_material(const char* map) {
    return {
        {0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.15f, 0.15f, 0.15f, 1}, {0, 0, 0, 1}, map};
}

P3 pivot(const PivotXY (&pivots)[11], int k) {
    return {pivots[k].x, pivots[k].y, 0};
}

// Builds the eleven parts; `part` is called once per part with a builder for its mesh.
ModelDef figure(const char* name, const char* map,
                const std::function<void(int, MeshBuilder&)>& part) {
    static const char* const PART_NAMES[11] = {
        "hips",      "torso",   "head",   "upper_arm_l", "forearm_l", "upper_arm_r",
        "forearm_r", "thigh_l", "shin_l", "thigh_r",     "shin_r"};
    ModelDef model{name, name, {}};
    for (int k = 0; k < 11; ++k) {
        MeshDef mesh{PART_NAMES[k], {}, {}, body_material(map)};
        MeshBuilder b(mesh);
        part(k, b);
        model.meshes.push_back(mesh);
    }
    return model;
}

P3 mirror(P3 p, float side) {
    return {p.x * side, p.y, p.z};
}

// A box given by two corners, mirrored to one side of the body (side = -1 left, +1 right).
void side_box(MeshBuilder& b, float side, P3 lo, P3 hi, SkinRect r, unsigned faces = 0x3f) {
    P3 a = mirror(lo, side), c = mirror(hi, side);
    if (a.x > c.x) std::swap(a.x, c.x);
    b.box(a, c, r, faces);
}

std::vector<RY> sphere_profile(float radius, float from_deg, float to_deg, int bands, bool poles) {
    std::vector<RY> profile;
    for (int k = 0; k <= bands; ++k) {
        const float phi = (from_deg + (to_deg - from_deg) * k / bands) * PI / 180;
        float r = radius * std::cos(phi);
        if (poles && (k == 0 || k == bands)) r = 0;
        profile.push_back({r, radius * std::sin(phi)});
    }
    return profile;
}

} // namespace

ModelDef make_teletubby() {
    using namespace skin_teletubby;
    const auto& pv = TELETUBBY_PIVOTS;
    return figure("teletub1", "teletub_kleiderbuegel", [&](int k, MeshBuilder& b) {
        const float side = (k == 3 || k == 4 || k == 7 || k == 8) ? -1.0f : 1.0f;
        switch (k) {
        case 0:
            b.box({-0.17f, 0.40f, -0.14f}, {0.17f, 0.53f, 0.14f}, TRUNK);
            break;
        case 1:
            b.box({-0.12f, 1.06f, -0.11f}, {0.12f, 1.15f, 0.11f}, TRUNK);
            break;
        case 2: {
            // A sagging pot belly on short legs; open at both ends where hips and head close it.
            b.lathe({{0.10f, 0.42f},
                     {0.18f, 0.45f},
                     {0.245f, 0.51f},
                     {0.285f, 0.61f},
                     {0.29f, 0.72f},
                     {0.26f, 0.84f},
                     {0.21f, 0.95f},
                     {0.16f, 1.03f},
                     {0.115f, 1.10f},
                     {0.07f, 1.14f}},
                    16, {0, 0, 0}, BODY);
            // A big head with heavy jowls, sitting low on the body.
            b.lathe({{0.10f, -0.17f},
                     {0.185f, -0.12f},
                     {0.225f, -0.05f},
                     {0.225f, 0.03f},
                     {0.205f, 0.10f},
                     {0.165f, 0.16f},
                     {0.10f, 0.205f},
                     {0.035f, 0.225f}},
                    16, {0, 1.31f, 0.01f}, HEAD);
            // Antenna: a bent coat hanger on a stalk from the crown.
            b.box({-0.03f, 1.52f, -0.03f}, {0.03f, 1.64f, 0.03f}, ANTENNA, 0x1f);
            const P3 l = {-0.13f, 1.64f, 0}, r = {0.13f, 1.66f, 0}, top = {0.02f, 1.84f, 0};
            b.limb(l, r, 0.025f, 0.025f, 0.025f, 0.025f, ANTENNA, 0.012f, 0x0f);
            b.limb(l, top, 0.025f, 0.025f, 0.025f, 0.025f, ANTENNA, 0.012f, 0x0f);
            b.limb(r, top, 0.025f, 0.025f, 0.025f, 0.025f, ANTENNA, 0.012f, 0x0f);
            // The screen on the tummy, standing just proud of the belly.
            b.flat_quad({-0.10f, 0.62f, 0.292f}, {0.10f, 0.62f, 0.292f}, {0.10f, 0.80f, 0.28f},
                        {-0.10f, 0.80f, 0.28f}, {0, 0, 1}, SCREEN);
            // Ragged ears sticking out from the sides of the head, tilted forward.
            for (float s : {-1.0f, 1.0f})
                b.flat_quad({s * 0.2f, 1.35f, -0.04f}, {s * 0.2f, 1.35f, 0.06f},
                            {s * 0.33f, 1.50f, 0.08f}, {s * 0.31f, 1.52f, -0.04f}, {s, 0.2f, 0.3f},
                            EAR);
            break;
        }
        case 3:
        case 5:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.12f, 0.10f, 0.12f, 0.10f, LIMB, 0.03f);
            break;
        case 4:
        case 6: {
            // A forearm ending in a big, clumsy paw.
            const P3 hand = mirror({0.29f, 0.60f, 0}, side);
            b.limb(pivot(pv, k), hand, 0.10f, 0.09f, 0.10f, 0.09f, LIMB, 0.02f);
            side_box(b, side, {0.23f, 0.48f, -0.07f}, {0.36f, 0.62f, 0.08f}, HAND);
            break;
        }
        case 7:
        case 9:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.15f, 0.13f, 0.15f, 0.13f, LIMB, 0.02f);
            break;
        case 8:
        case 10:
            b.limb(pivot(pv, k), mirror({0.103f, 0.06f, 0}, side), 0.13f, 0.12f, 0.13f, 0.12f, LIMB,
                   0.02f);
            // Flat, splayed feet.
            side_box(b, side, {0.01f, 0, -0.10f}, {0.21f, 0.08f, 0.19f}, HAND);
            break;
        default:
            break;
        }
    });
}

ModelDef make_caveorc() {
    using namespace skin_caveorc;
    const auto& pv = CAVEORC_PIVOTS;
    return figure("caveorc", "hoehlenorc", [&](int k, MeshBuilder& b) {
        const float side = (k == 3 || k == 4 || k == 7 || k == 8) ? -1.0f : 1.0f;
        switch (k) {
        case 0:
            b.box({-0.55f, 1.10f, -0.35f}, {0.55f, 1.50f, 0.35f}, BREECHES); // hips
            b.box({-0.6f, 1.42f, -0.39f}, {0.6f, 1.58f, 0.39f}, LEATHER);    // belt
            // A leather flap hanging before and behind, wider at the bottom.
            b.tapered_box(0.70f, 1.15f, 0.32f, 0.04f, 0.26f, 0.04f, {0, 0, 0.36f}, {0, 0, 0.34f},
                          LEATHER);
            b.tapered_box(0.78f, 1.15f, 0.32f, 0.04f, 0.26f, 0.04f, {0, 0, -0.36f}, {0, 0, -0.34f},
                          LEATHER);
            break;
        case 1:
            // A hulking, hunched torso: belly, a huge chest thrust forward, iron-studded
            // shoulder guards sloping down the arms.
            b.tapered_box(1.50f, 2.20f, 0.62f, 0.42f, 0.72f, 0.45f, {0, 0, 0.04f}, {0, 0, 0.06f},
                          FLANK, 0x3f, &BELLY);
            b.tapered_box(2.15f, 2.98f, 0.80f, 0.45f, 0.92f, 0.40f, {0, 0, 0.07f}, {0, 0, -0.02f},
                          FLANK, 0x3f, &CHEST);
            for (float s : {-1.0f, 1.0f})
                b.tapered_box(2.62f, 3.10f, 0.30f, 0.38f, 0.20f, 0.30f, {s * 0.80f, 0, 0},
                              {s * 0.66f, 0, -0.02f}, LEATHER);
            break;
        case 2:
            // A big, low, brutish skull thrust forward, a jutting jaw and two tusks.
            b.tapered_box(2.96f, 3.52f, 0.36f, 0.31f, 0.27f, 0.25f, {0, 0, 0.16f}, {0, 0, 0.1f},
                          HIDE, 0x3f, &BROW);
            b.tapered_box(2.78f, 3.06f, 0.42f, 0.3f, 0.38f, 0.28f, {0, 0, 0.3f}, {0, 0, 0.26f},
                          HIDE, 0x3f, &JAW);
            for (float s : {-1.0f, 1.0f})
                b.tapered_box(3.02f, 3.36f, 0.05f, 0.04f, 0.012f, 0.012f, {s * 0.26f, 0, 0.58f},
                              {s * 0.31f, 0, 0.63f}, TUSK);
            break;
        case 3:
        case 5:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.44f, 0.34f, 0.42f, 0.34f, HIDE, 0.08f);
            break;
        case 4:
        case 6:
            b.limb(pivot(pv, k), mirror({1.04f, 1.08f, 0}, side), 0.38f, 0.30f, 0.38f, 0.30f, HIDE,
                   0.05f);
            side_box(b, side, {0.84f, 0.74f, -0.2f}, {1.26f, 1.12f, 0.22f}, HIDE); // fist
            break;
        case 7:
        case 9:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.48f, 0.38f, 0.46f, 0.38f, BREECHES, 0.06f);
            break;
        case 8:
        case 10:
            b.limb(pivot(pv, k), mirror({0.435f, 0.04f, 0}, side), 0.36f, 0.30f, 0.36f, 0.30f,
                   BREECHES, 0.04f);
            // The foot: its back and sole are hidden by the shin and the floor.
            side_box(b, side, {0.2f, 0, -0.16f}, {0.66f, 0.18f, 0.46f}, HIDE, 0x1b);
            break;
        default:
            break;
        }
    });
}

ModelDef make_princess() {
    using namespace skin_princess;
    const auto& pv = PRINCESS_PIVOTS;
    return figure("princess", "princess", [&](int k, MeshBuilder& b) {
        const float side = (k == 3 || k == 4 || k == 7 || k == 8) ? -1.0f : 1.0f;
        switch (k) {
        case 0:
            // The gown's skirt, a bell flaring to the floor, with a sash at the waist.
            b.lathe({{0.44f, 0.01f}, {0.38f, 0.28f}, {0.26f, 0.60f}, {0.14f, 0.90f}}, 12, {0, 0, 0},
                    GOWN);
            b.cap(0.44f, 0.01f, 12, {0, 0, 0}, false, GOWN);
            b.box({-0.15f, 0.86f, -0.11f}, {0.15f, 0.93f, 0.11f}, BODICE);
            break;
        case 1:
            // A slender waist, a fitted bodice, bare shoulders under puffed sleeves.
            b.lathe({{0.12f, 0.88f},
                     {0.11f, 0.98f},
                     {0.13f, 1.12f},
                     {0.145f, 1.22f},
                     {0.14f, 1.32f},
                     {0.09f, 1.40f}},
                    12, {0, 0, 0}, BODICE);
            b.cap(0.09f, 1.40f, 12, {0, 0, 0}, true, BODICE);
            b.cap(0.12f, 0.88f, 12, {0, 0, 0}, false, BODICE);
            b.box({-0.035f, 1.36f, -0.035f}, {0.035f, 1.50f, 0.035f}, SKIN); // neck
            b.tapered_box(1.27f, 1.40f, 0.045f, 0.06f, 0.06f, 0.075f, {-0.2f, 0, 0},
                          {-0.185f, 0, 0}, GOWN); // puffed sleeves
            b.tapered_box(1.27f, 1.40f, 0.045f, 0.06f, 0.06f, 0.075f, {0.2f, 0, 0}, {0.185f, 0, 0},
                          GOWN);
            break;
        case 2: {
            b.lathe(sphere_profile(0.11f, -90, 90, 8, true), 12, {0, 1.58f, 0.01f}, HEAD);
            // A silver circlet on the head: outer and inner band, small points facing both ways.
            const P3 c = {0, 1.58f, 0};
            b.lathe({{0.082f, 0.065f}, {0.082f, 0.10f}}, 8, c, CROWN);
            b.lathe({{0.078f, 0.065f}, {0.078f, 0.10f}}, 8, c, CROWN, -PI, PI, true);
            for (int i = 0; i < 8; ++i) {
                const float a0 = -PI + 2 * PI * i / 8, a1 = -PI + 2 * PI * (i + 1) / 8;
                const float am = (a0 + a1) / 2;
                const float h = i == 3 || i == 4 ? 1.74f : 1.71f; // tallest at the front
                const P3 p0 = {0.082f * std::sin(a0), 1.68f, 0.082f * std::cos(a0)};
                const P3 p1 = {0.082f * std::sin(a1), 1.68f, 0.082f * std::cos(a1)};
                const P3 tip = {0.08f * std::sin(am), h, 0.08f * std::cos(am)};
                const P3 out = {std::sin(am), 0, std::cos(am)};
                b.flat_tri(p0, p1, tip, out, CROWN);
                b.flat_tri(p0, p1, tip, out * -1.0f, CROWN);
            }
            // Long hair falling down the back past the shoulders.
            b.lathe({{0.16f, 1.16f}, {0.14f, 1.40f}, {0.128f, 1.55f}, {0.09f, 1.69f}}, 12,
                    {0, 0, 0}, HAIR, PI / 2, 3 * PI / 2);
            break;
        }
        case 3:
        case 5:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.07f, 0.06f, 0.07f, 0.06f, GOWN, 0.02f);
            break;
        case 4:
        case 6:
            b.limb(pivot(pv, k), mirror({0.27f, 0.93f, 0}, side), 0.055f, 0.05f, 0.055f, 0.05f,
                   GOWN, 0.015f);
            side_box(b, side, {0.25f, 0.86f, -0.022f}, {0.295f, 0.93f, 0.028f}, SKIN); // hand
            break;
        case 7:
        case 9:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.09f, 0.08f, 0.09f, 0.08f, GOWN, 0.02f);
            break;
        case 8:
        case 10:
            b.limb(pivot(pv, k), mirror({0.12f, 0.05f, 0}, side), 0.08f, 0.07f, 0.08f, 0.07f, GOWN,
                   0.02f);
            side_box(b, side, {0.08f, 0, -0.05f}, {0.16f, 0.06f, 0.12f}, BODICE); // slipper
            break;
        default:
            break;
        }
    });
}

namespace {

// A horn: a four-sided bent cone from `base` through `knee` to `tip`, bone at the root.
void horn(MeshBuilder& b, P3 base, P3 knee, P3 tip, float r0, float r1, SkinRect rect) {
    auto ring = [](P3 at, P3 dir, float r, P3* out) {
        const P3 a = unit(cross3(dir, P3{0, 0, 1}));
        const P3 c = unit(cross3(dir, a));
        out[0] = at + a * r;
        out[1] = at + c * r;
        out[2] = at - a * r;
        out[3] = at - c * r;
    };
    P3 lo[4], hi[4];
    ring(base, unit(knee - base), r0, lo);
    ring(knee, unit(tip - base), r1, hi);
    const float vm = (rect.v0 + rect.v1) / 2;
    const SkinRect root = {rect.u0, rect.v0, rect.u1, vm}, point = {rect.u0, vm, rect.u1, rect.v1};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        b.flat_quad(lo[i], lo[j], hi[j], hi[i], (lo[i] + lo[j]) * 0.5f - base, root);
        b.flat_tri(hi[i], hi[j], tip, (hi[i] + hi[j]) * 0.5f - knee, point);
    }
}

} // namespace

ModelDef make_fuerst() {
    using namespace skin_fuerst;
    const auto& pv = FUERST_PIVOTS;
    return figure("fuerst_der_finsternis", "fuerst_for_animat", [&](int k, MeshBuilder& b) {
        const float side = (k == 3 || k == 4 || k == 7 || k == 8) ? -1.0f : 1.0f;
        switch (k) {
        case 0:
            b.tapered_box(1.08f, 1.38f, 0.28f, 0.17f, 0.25f, 0.16f, {0, 0, 0}, {0, 0, 0}, ARMOUR,
                          0x3f, &BELT);
            break;
        case 1: {
            // A broad breastplate narrowing to the waist (its top and bottom are hidden).
            b.tapered_box(1.32f, 2.22f, 0.24f, 0.17f, 0.38f, 0.2f, {0, 0, 0}, {0, 0, 0.01f}, ARMOUR,
                          0x0f, &CHEST);
            // The cape: two panels from the shoulders, folded at the back, flaring towards the
            // floor; red outside, the lining inside.
            const P3 tl = {-0.38f, 2.16f, -0.2f}, tm = {0, 2.18f, -0.24f},
                     tr = {0.38f, 2.16f, -0.2f};
            const P3 bl = {-0.66f, 0.25f, -0.42f}, bm = {0, 0.25f, -0.72f},
                     br = {0.66f, 0.25f, -0.42f};
            b.flat_quad(bl, bm, tm, tl, {-0.4f, 0, -1}, CAPE);
            b.flat_quad(bm, br, tr, tm, {0.4f, 0, -1}, CAPE);
            b.flat_quad(bl, bm, tm, tl, {0.4f, 0, 1}, LINING);
            b.flat_quad(bm, br, tr, tm, {-0.4f, 0, 1}, LINING);
            break;
        }
        case 2: {
            b.box({-0.07f, 2.10f, -0.07f}, {0.07f, 2.24f, 0.07f}, ARMOUR); // neck
            // A closed helmet ending in a low crest.
            b.lathe({{0.09f, 2.17f}, {0.165f, 2.30f}, {0.18f, 2.44f}, {0.15f, 2.58f}, {0, 2.70f}},
                    8, {0, 0, 0.01f}, HELMET);
            // Two great horns sweeping out, then up and forward.
            for (float s : {-1.0f, 1.0f})
                horn(b, {s * 0.14f, 2.50f, 0}, {s * 0.36f, 2.60f, 0.0f}, {s * 0.44f, 2.95f, 0.1f},
                     0.05f, 0.034f, HORN);
            break;
        }
        case 3:
        case 5:
            // Upper arms under broad pauldrons.
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.25f, 0.13f, 0.24f, 0.13f, ARMOUR, 0.07f);
            break;
        case 4:
        case 6:
            b.limb(pivot(pv, k), mirror({0.43f, 1.22f, 0}, side), 0.13f, 0.14f, 0.13f, 0.14f,
                   ARMOUR, 0.03f);
            side_box(b, side, {0.37f, 1.0f, -0.06f}, {0.51f, 1.24f, 0.09f}, ARMOUR); // gauntlet
            break;
        case 7:
        case 9:
            b.limb(pivot(pv, k), pivot(pv, k + 1), 0.18f, 0.15f, 0.19f, 0.16f, ARMOUR, 0.03f);
            break;
        case 8:
        case 10:
            b.limb(pivot(pv, k), mirror({0.175f, 0.12f, 0}, side), 0.15f, 0.13f, 0.16f, 0.14f,
                   ARMOUR, 0.03f);
            side_box(b, side, {0.09f, 0, -0.11f}, {0.26f, 0.15f, 0.24f}, ARMOUR); // sabaton
            break;
        default:
            break;
        }
    });
}
