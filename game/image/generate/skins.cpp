// SPDX-License-Identifier: MIT
#include "skins.h"

#include "noise.h"

#include "game/image/skin_layout.h"

#include <cmath>

namespace {

// The skins are larger than the level's textures: a figure comes close, and its face and
// fittings are small parts of the picture.
constexpr int S = 512;
constexpr float TAU = 6.2831853f;

float uf(int x) {
    return (float(x) + 0.5f) / S;
}

// Soft ellipse coverage in texture units.
float ellipse(float u, float v, float cu, float cv, float ru, float rv) {
    const float d = std::hypot((u - cu) / ru, (v - cv) / rv);
    return clamp01((1 - d) * std::min(ru, rv) * S + 0.5f);
}

// 0 to 1 across a rectangle (u0 < u1, v0 and v1 in either order); negative outside.
bool inside(const SkinRect& r, float u, float v, float& tu, float& tv) {
    tu = (u - r.u0) / (r.u1 - r.u0);
    tv = (v - r.v0) / (r.v1 - r.v0);
    return tu >= 0 && tu <= 1 && tv >= 0 && tv <= 1;
}

// Soft line coverage: distance d (texture units) against a half width.
float line(float d, float half_width) {
    return clamp01((half_width - std::fabs(d)) * S + 0.5f);
}

// An eye: white, an iris, a pupil and a highlight, looking towards (lu, lv).
Colour eye(Colour col, float u, float v, float cu, float cv, float ru, float rv, Colour white,
           Colour iris, float lu = 0, float lv = 0) {
    const float e = ellipse(u, v, cu, cv, ru, rv);
    if (e <= 0) return col;
    Colour c = mix(col, white, e);
    c = mix(c, iris, ellipse(u, v, cu + lu * ru, cv + lv * rv, ru * 0.55f, rv * 0.55f));
    c = mix(c, rgb(8, 6, 6), ellipse(u, v, cu + lu * ru, cv + lv * rv, ru * 0.25f, rv * 0.25f));
    c = mix(c, rgb(255, 255, 255),
            0.9f * ellipse(u, v, cu + (lu - 0.2f) * ru, cv + (lv - 0.25f) * rv, ru * 0.14f,
                           rv * 0.14f));
    // A dark lid line round the eye.
    const float d = std::hypot((u - cu) / ru, (v - cv) / rv);
    return mix(c, col * 0.35f, clamp01(1 - std::fabs(d - 1) * 6) * 0.8f);
}

// ---- teletubby ----------------------------------------------------------------------------

Colour plush(float u, float v, uint32_t seed) {
    // Long fur in streaks running down, matted in darker clumps, with bald, stained patches.
    const float streak = tile_noise(u, v * 0.2f, 96, seed);
    const float clump = tile_fbm(u, v, 6, 4, seed + 1);
    Colour col = mix(rgb(112, 52, 150), rgb(176, 104, 214), clamp01(0.55f + 0.5f * streak));
    col = col * (0.8f + 0.3f * clamp01(0.5f + clump));
    const float mange = tile_fbm(u, v, 5, 3, seed + 2);
    col = mix(col, rgb(128, 96, 104), smoothstep(0.32f, 0.42f, mange) * 0.75f); // bald skin
    const float stain = tile_fbm(u, v, 4, 3, seed + 3);
    col = mix(col, rgb(70, 62, 30), smoothstep(0.3f, 0.45f, stain) * 0.55f); // old stains
    return col;
}

Colour teletubby_face(Colour col, float u, float v) {
    // The head band: the equator lies at v 0.143; a unit of u is 1.2 world units round the
    // head and a unit of v about 1.85, so round features are wider in u than in v.
    const float cu = 0.5f, cv = 0.145f;
    const float muzzle = ellipse(u, v, cu, cv + 0.004f, 0.115f, 0.062f);
    const Colour skin = rgb(232, 190, 160);
    if (muzzle > 0) {
        // Blotchy, sweaty skin, redder round the mouth.
        const float blot = tile_fbm(u, v, 24, 3, 305);
        Colour s = skin * (0.9f + 0.15f * blot);
        s = mix(s, rgb(214, 120, 110), ellipse(u, v, cu, cv + 0.03f, 0.09f, 0.03f) * 0.5f);
        col = mix(col * 0.6f, s, muzzle);
    }
    // Goggling, bloodshot eyes of two sizes, looking two ways.
    col = eye(col, u, v, cu - 0.042f, cv - 0.02f, 0.032f, 0.022f, rgb(240, 226, 200),
              rgb(200, 40, 30), 0.35f, 0.1f);
    col = eye(col, u, v, cu + 0.038f, cv - 0.016f, 0.024f, 0.016f, rgb(240, 226, 200),
              rgb(200, 40, 30), -0.3f, -0.2f);
    for (int k = 0; k < 6; ++k) { // red veins
        const float a = TAU * k / 6 + 0.4f;
        const float d = segment_distance(
            u, v, cu - 0.042f + 0.03f * std::cos(a), cv - 0.02f + 0.02f * std::sin(a),
            cu - 0.042f + 0.015f * std::cos(a + 0.3f), cv - 0.02f + 0.01f * std::sin(a + 0.3f));
        col = mix(col, rgb(190, 40, 40), line(d, 0.0012f) * 0.6f);
    }
    // A wide, lopsided grin: a dark mouth, a row of crooked yellow teeth, a lolling tongue.
    const float mu = (u - cu) / 0.085f, mv = (v - cv - 0.028f) / 0.03f;
    const float top = -0.15f + 0.35f * mu * mu - 0.1f * mu, bottom = 0.55f + 0.2f * mu * mu;
    if (std::fabs(mu) < 1 && mv > top && mv < bottom) {
        Colour m = rgb(50, 10, 16);
        // Teeth along the upper lip, each a little askew.
        const float tooth = std::fmod((mu + 1) * 7.5f, 1.f);
        const int index = int((mu + 1) * 7.5f);
        const float length = 0.25f + 0.2f * hash01(uint32_t(index), 7, 306);
        if (mv < top + length && tooth > 0.12f && tooth < 0.9f &&
            hash01(uint32_t(index), 308) > 0.15f)
            m = mix(rgb(226, 206, 130), rgb(170, 140, 70), (mv - top) / length);
        // The tongue hangs out of one corner.
        m = mix(m, rgb(200, 70, 90), ellipse(u, v, cu + 0.03f, cv + 0.045f, 0.022f, 0.014f));
        const float edge = std::min({mv - top, bottom - mv, 1 - std::fabs(mu)});
        col = mix(col, m, clamp01(edge * 12));
    }
    // The tongue again where it lolls over the lip, and a drip of drool.
    col = mix(col, rgb(210, 84, 104), ellipse(u, v, cu + 0.032f, cv + 0.052f, 0.018f, 0.012f));
    col = mix(col, rgb(190, 210, 220),
              line(u - (cu - 0.05f), 0.002f) * (v > cv + 0.04f && v < cv + 0.07f ? 0.7f : 0.f));
    // A snub nose: two nostrils.
    for (float s : {-1.f, 1.f})
        col =
            mix(col, rgb(90, 40, 40), ellipse(u, v, cu + s * 0.008f, cv + 0.008f, 0.005f, 0.004f));
    return col;
}

} // namespace

Canvas teletubby_skin() {
    using namespace skin_teletubby;
    Canvas c(S, S);
    c.paint([](int x, int y) {
        const float u = uf(x), v = uf(y);
        float tu, tv;
        Colour col = plush(u, v, 301);
        if (v < HEAD.v0) {
            // Darker towards the crown and the neck; the face at the front.
            col = col * (0.8f + 0.25f * std::sin(v / HEAD.v0 * 3.14159f));
            col = teletubby_face(col, u, v);
        } else if (v < BODY.v0) {
            const float t = (v - BODY.v1) / (BODY.v0 - BODY.v1); // 0 neck, 1 seat
            // A paler, fatter tummy at the front, shadow under the chin and at the seat.
            const float front = std::cos((u - 0.5f) * TAU) * 0.5f + 0.5f;
            col = mix(col, col * 1.25f + rgb(20, 10, 20), front * front * 0.4f);
            col = col * (0.7f + 0.3f * smoothstep(0.0f, 0.15f, t)) *
                  (1 - 0.35f * smoothstep(0.75f, 1.0f, t));
            // A crudely stitched seam up the back.
            const float seam = std::min(u, 1 - u);
            col = mix(col, rgb(40, 20, 50), line(seam, 0.004f) * 0.8f);
            if (std::fmod(v * 60, 1.f) < 0.3f)
                col = mix(col, rgb(200, 180, 150), line(seam - 0.01f, 0.002f) * 0.8f);
        } else if (inside(LIMB, u, v, tu, tv)) {
            // Box sides run from the bottom (tv 0) to the middle: darker at the paws.
            const float along = clamp01(tv * 2);
            col = col * (0.65f + 0.35f * (tv < 0.5f ? along : 1.f));
        } else if (inside(HAND, u, v, tu, tv)) {
            // Leathery black-purple paws with pale claws at their front edge.
            const float n = tile_fbm(u, v, 32, 3, 302);
            col = mix(rgb(40, 22, 46), rgb(70, 40, 74), 0.5f + 0.5f * n);
            const float claw = std::fmod(tu * 4 * 3, 1.f);
            if (tu < 0.25f && tv < 0.2f && claw > 0.3f && claw < 0.7f)
                col = mix(col, rgb(210, 200, 170), smoothstep(0.2f, 0.05f, tv));
        } else if (inside(TRUNK, u, v, tu, tv)) {
            col = col * 0.8f;
        } else if (inside(EAR, u, v, tu, tv)) {
            // Ragged ears: fur round a pink, veined inside.
            const float inner = ellipse(tu, tv, 0.5f, 0.5f, 0.3f, 0.38f);
            col = mix(col, rgb(196, 110, 130) * (0.85f + 0.2f * tile_noise(u, v, 64, 303)), inner);
        } else if (inside(SCREEN, u, v, tu, tv)) {
            // The tummy screen: a grey bezel, a sickly green glow of static, a crack.
            const float bezel = std::min({tu, 1 - tu, tv, 1 - tv});
            const float snow = hash01(uint32_t(x / 2), uint32_t(y / 2), 304);
            const float scan = 0.8f + 0.2f * std::sin(float(y) * 1.6f);
            Colour glass = mix(rgb(40, 90, 50), rgb(150, 220, 140), snow * 0.7f) * scan;
            glass = glass * (1.1f - 0.6f * std::hypot(tu - 0.5f, tv - 0.5f));
            const float crack = std::min(segment_distance(tu, tv, 0.2f, 0.9f, 0.55f, 0.45f),
                                         segment_distance(tu, tv, 0.55f, 0.45f, 0.85f, 0.3f));
            glass = mix(glass, rgb(235, 245, 235), line(crack, 0.004f));
            col = bezel < 0.12f ? rgb(110, 112, 120) * (bezel < 0.04f ? 0.6f : 1.0f) : glass;
        } else if (inside(ANTENNA, u, v, tu, tv)) {
            // The coat hanger: bent grey wire, rusting.
            const float rust = smoothstep(0.1f, 0.5f, tile_fbm(u, v, 16, 3, 305));
            col = mix(rgb(150, 150, 156), rgb(130, 66, 30), rust * 0.8f);
            col = col * (0.8f + 0.3f * std::sin(tu * TAU * 2));
        }
        return col;
    });
    return c;
}

// ---- Fuerst -----------------------------------------------------------------------------------

namespace {

// Blackened steel plates: a cold blue sheen, scratches, a gold-edged rim round each plate.
Colour black_plate(float u, float v, float pu, float pv, uint32_t seed) {
    const float n = tile_fbm(u, v, 16, 3, seed);
    Colour steel = rgb(30, 30, 38) * (0.85f + 0.3f * n);
    // Light catches the upper part of every plate.
    steel = steel + rgb(30, 34, 48) * (1 - pv) * 0.8f;
    const float scratch = tile_noise(u * 0.15f, v * 1.2f, 128, seed + 1);
    steel = steel + rgb(40, 40, 48) * smoothstep(0.75f, 0.95f, scratch);
    // Each plate overlaps the next: a dark gap at its lower edge, a bevel at its sides and a thin
    // line of tarnished gold along its upper edge.
    const float side_rim = std::min(pu, 1 - pu);
    if (pv < 0.06f)
        steel = steel * 0.35f;
    else if (side_rim < 0.05f)
        steel = steel * 0.6f;
    if (pv > 0.92f && pv < 0.975f) steel = rgb(186, 146, 64) * (0.85f + 0.3f * n);
    return steel;
}

} // namespace

Canvas fuerst_skin() {
    using namespace skin_fuerst;
    Canvas c(S, S);
    c.paint([](int x, int y) {
        const float u = uf(x), v = uf(y);
        float tu, tv;
        if (v < HELMET.v0) {
            // The helmet: black, ridged down the middle, a visor slit with burning eyes.
            const float t = v / HELMET.v0;
            const float front = std::fabs(u - 0.5f);
            Colour helm = rgb(24, 22, 30) * (0.8f + 0.5f * (1 - std::min(1.f, front * 3)));
            helm = helm + rgb(40, 44, 60) * smoothstep(0.6f, 0.2f, t) * 0.5f;
            helm = mix(helm, rgb(180, 140, 60), line(u - 0.5f, 0.004f) * (t < 0.45f ? 1.f : 0.f));
            for (int k = 1; k < 8; ++k) // rivets round the rim
                helm = mix(helm, rgb(170, 140, 70), ellipse(u, v, k / 8.f, 0.19f, 0.006f, 0.006f));
            const float slit =
                box_coverage(float(x), float(y), 0.36f * S, 0.095f * S, 0.64f * S, 0.118f * S, 3);
            helm = mix(helm, rgb(6, 4, 4), slit);
            // A nose guard splits the slit.
            helm = mix(helm, rgb(40, 38, 46),
                       line(u - 0.5f, 0.008f) * (t > 0.35f && t < 0.75f ? 1.f : 0.f));
            for (float eu : {0.45f, 0.55f}) {
                helm = helm + rgb(255, 50, 10) * ellipse(u, v, eu, 0.106f, 0.03f, 0.014f) * 0.6f;
                helm = mix(helm, rgb(255, 190, 80), ellipse(u, v, eu, 0.106f, 0.014f, 0.006f));
            }
            return helm;
        }
        if (inside(HORN, u, v, tu, tv)) {
            // Ridged bone, darkening to black at the tips (tv 1).
            const float ridge = 0.8f + 0.2f * std::sin(tv * 60);
            return mix(rgb(196, 180, 150), rgb(20, 16, 14), smoothstep(0.2f, 0.9f, tv)) * ridge;
        }
        if (inside(CAPE, u, v, tu, tv)) {
            // Blood red, deep folds, a frayed and darker hem (tv 0 is the hem).
            const float n = tile_fbm(u, v, 8, 3, 212);
            const float fold = 0.6f + 0.4f * std::sin(TAU * (tu * 3 + 0.15f * n));
            Colour cloth = rgb(176, 18, 28) * fold * (0.9f + 0.2f * n);
            cloth = cloth * (0.55f + 0.45f * smoothstep(0.0f, 0.25f, tv));
            if (tv < 0.03f + 0.02f * hash01(uint32_t(x), 213)) cloth = cloth * 0.4f;
            return cloth;
        }
        if (inside(LINING, u, v, tu, tv)) {
            const float n = tile_fbm(u, v, 8, 3, 214);
            return rgb(28, 10, 14) * (0.8f + 0.3f * n) * (0.7f + 0.3f * std::sin(TAU * tu * 3));
        }
        if (inside(CHEST, u, v, tu, tv)) {
            // The breastplate: two plates over the chest, a belly plate, a red eye in a ring of
            // gold at its middle. tv runs from its bottom (0) to its top (1).
            const float pv = tv < 0.35f ? tv / 0.35f : (tv - 0.35f) / 0.65f;
            const float pu = tv < 0.35f ? tu : (tu < 0.5f ? tu * 2 : tu * 2 - 1);
            Colour col = black_plate(u, v, pu, pv, 215);
            const float ring = std::fabs(std::hypot((tu - 0.5f) / 0.9f, tv - 0.62f) - 0.13f);
            col = mix(col, rgb(190, 150, 60), clamp01(1 - ring * 60));
            const float iris = ellipse(tu, tv, 0.5f, 0.62f, 0.1f, 0.05f);
            col = mix(col, rgb(200, 20, 10), iris);
            col = mix(col, rgb(255, 170, 60), ellipse(tu, tv, 0.5f, 0.62f, 0.02f, 0.045f));
            return col;
        }
        if (inside(BELT, u, v, tu, tv)) {
            // A black belt with a gold skull buckle, over the tassets.
            Colour col = black_plate(u, v, tu, tv, 216);
            if (tv > 0.6f && tv < 0.9f) col = rgb(34, 26, 24);
            const float skull = ellipse(tu, tv, 0.5f, 0.76f, 0.07f, 0.14f);
            col = mix(col, rgb(200, 160, 70), skull);
            for (float s : {-1.f, 1.f})
                col = mix(col, rgb(20, 10, 8),
                          ellipse(tu, tv, 0.5f + s * 0.025f, 0.8f, 0.018f, 0.035f));
            return col;
        }
        // The limbs' plates: bands across each box side (sides run along the limb).
        float pu = 0, pv = 0;
        if (inside(ARMOUR, u, v, tu, tv)) {
            pu = std::fmod(tu * 4, 1.f);
            pv = std::fmod(tv * 2 * 2.5f, 1.f);
        } else {
            pu = std::fmod(u * 8, 1.f);
            pv = std::fmod(v * 8, 1.f);
        }
        return black_plate(u, v, pu, pv, 217);
    });
    return c;
}

// ---- princess ---------------------------------------------------------------------------------

Canvas princess_skin() {
    using namespace skin_princess;
    Canvas c(S, S);
    c.paint([](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float n = tile_fbm(u, v, 8, 3, 221);
        if (v < HEAD.v0) {
            // Pale gold hair, combed in fine strands; the face at the front; a silver circlet.
            const float strand = tile_noise(u * 1.0f, v * 0.15f, 160, 222);
            Colour col = mix(rgb(200, 164, 96), rgb(250, 226, 160), clamp01(0.5f + 0.7f * strand));
            col = col * (0.8f + 0.25f * (1 - v / HEAD.v0));
            const float cu = 0.5f, cv = 0.155f;
            const float face = ellipse(u, v, cu, cv, 0.1f, 0.085f);
            if (face > 0) {
                Colour skin = rgb(248, 226, 214) * (0.96f + 0.06f * n);
                skin = mix(skin, rgb(240, 170, 170),
                           (ellipse(u, v, cu - 0.05f, cv + 0.02f, 0.025f, 0.02f) +
                            ellipse(u, v, cu + 0.05f, cv + 0.02f, 0.025f, 0.02f)) *
                               0.5f);
                col = mix(col, skin, face);
            }
            for (float s : {-1.f, 1.f}) {
                col = eye(col, u, v, cu + s * 0.032f, cv - 0.008f, 0.016f, 0.009f,
                          rgb(246, 246, 250), rgb(70, 120, 190), 0, 0.1f);
                // Fine dark brows arching above.
                const float bu = (u - cu - s * 0.032f) / 0.02f;
                const float bv = v - (cv - 0.026f + 0.004f * bu * bu);
                if (std::fabs(bu) < 1) col = mix(col, rgb(150, 110, 60), line(bv, 0.0015f));
            }
            // Small rose lips.
            col = mix(col, rgb(200, 90, 110), ellipse(u, v, cu, cv + 0.04f, 0.014f, 0.005f));
            col =
                mix(col, rgb(236, 190, 180), ellipse(u, v, cu, cv + 0.02f, 0.004f, 0.008f) * 0.4f);
            if (v < 0.05f) {
                // The circlet: silver with a pale blue stone at the front.
                Colour silver = rgb(214, 218, 230) * (0.85f + 0.2f * std::sin(TAU * u * 16));
                col = mix(silver, rgb(110, 170, 240), ellipse(u, v, 0.5f, 0.025f, 0.02f, 0.016f));
            }
            return col;
        }
        if (v < BODICE.v0) {
            // The bodice: ivory silk, a pale blue panel laced down the front, a pearl edge at the
            // neckline, darker at the waist.
            const float t = (v - BODICE.v1) / (BODICE.v0 - BODICE.v1); // 0 top, 1 waist
            Colour col = mix(rgb(236, 230, 216), rgb(250, 246, 236), 0.5f + 0.5f * n);
            const float front = std::fabs(u - 0.5f);
            if (front < 0.06f) {
                col = mix(rgb(176, 200, 232), rgb(200, 220, 244), 0.5f + 0.5f * n);
                const float lace = std::fabs(std::fmod(v * 80, 1.f) - 0.5f);
                if (std::fabs(front - lace * 0.08f) < 0.006f) col = rgb(250, 250, 255);
            }
            if (std::fabs(front - 0.06f) < 0.004f) col = rgb(200, 200, 214);
            if (t < 0.06f && std::fmod(u * 90, 1.f) < 0.6f) col = rgb(246, 244, 236) * 1.05f;
            col = col * (0.95f - 0.2f * smoothstep(0.7f, 1.0f, t));
            return col;
        }
        // The gown: ivory falling in long folds, silver-grey embroidery of little flowers in a
        // lattice, a pale blue lace hem.
        const float t = (v - GOWN.v1) / (GOWN.v0 - GOWN.v1); // 0 waist, 1 hem
        const float fold = 0.5f + 0.5f * std::sin(TAU * (u * 10 + 0.4f * n));
        Colour col = mix(rgb(200, 200, 216), rgb(252, 248, 242), fold);
        const float du = std::fmod(u * 12 + 0.25f, 1.f) - 0.5f, dv = std::fmod(v * 16, 1.f) - 0.5f;
        const float flower = ellipse(du, dv, 0, 0, 0.12f, 0.12f);
        col = mix(col, rgb(170, 180, 206), flower * 0.7f);
        col = mix(col, rgb(250, 230, 150), ellipse(du, dv, 0, 0, 0.04f, 0.04f) * 0.8f);
        if (t > 0.9f) {
            const float scallop = std::fabs(std::fmod(u * 40, 1.f) - 0.5f);
            col = mix(rgb(170, 196, 232), rgb(236, 244, 252), scallop * 2);
            if (std::fmod(u * 160, 1.f) < 0.3f && t > 0.95f) col = col * 0.85f;
        }
        return col * (0.92f + 0.1f * n);
    });
    return c;
}

// ---- cave orc ---------------------------------------------------------------------------------

namespace {

Colour orc_hide(float u, float v) {
    const float mottle = tile_fbm(u, v, 6, 5, 231);
    Colour skin = mix(rgb(70, 102, 40), rgb(122, 148, 62), clamp01(0.5f + 0.7f * mottle));
    // Warts and pocks.
    const CellSample w = tile_cells(u, v, 40, 232);
    if (w.id > 0.7f) skin = mix(skin, skin * 1.3f + rgb(10, 8, 0), smoothstep(0.3f, 0.1f, w.d1));
    if (w.id < 0.1f) skin = mix(skin, skin * 0.5f, smoothstep(0.25f, 0.1f, w.d1));
    // Old pale scars.
    const float scar = std::fabs(tile_noise(u, v, 12, 233));
    const float where = smoothstep(0.35f, 0.5f, tile_fbm(u, v, 3, 2, 237));
    skin = mix(skin, rgb(150, 140, 110), smoothstep(0.025f, 0.0f, scar) * 0.6f * where);
    return skin;
}

Colour studded_leather(float u, float v, int x, int y) {
    Colour col = mix(rgb(80, 52, 30), rgb(128, 86, 50), 0.5f + 0.5f * tile_fbm(u, v, 24, 3, 234));
    const float su = std::fmod(float(x) / 18, 1.f) - 0.5f,
                sv = std::fmod(float(y) / 18, 1.f) - 0.5f;
    const float stud = ellipse(su, sv, 0, 0, 0.22f, 0.22f);
    col = mix(col, rgb(120, 120, 126), stud);
    col = mix(col, rgb(200, 200, 206), ellipse(su, sv, -0.07f, -0.07f, 0.08f, 0.08f) * stud);
    return col;
}

} // namespace

Canvas orc_skin() {
    using namespace skin_caveorc;
    Canvas c(S, S);
    c.paint([](int x, int y) {
        const float u = uf(x), v = uf(y);
        float tu, tv;
        const Colour hide = orc_hide(u, v);
        if (inside(BROW, u, v, tu, tv)) {
            // The upper head's front (tv 0 its bottom, 1 its top): a heavy brow ridge, small
            // deep-set eyes, a flat snout, a scar through one eye, a crop of black hair on top.
            Colour col = hide;
            col = col * (0.8f + 0.3f * smoothstep(0.2f, 0.6f, tv));
            const float brow = std::fabs(tv - (0.62f - 0.08f * std::fabs(tu - 0.5f)));
            col = mix(col, col * 0.45f,
                      smoothstep(0.08f, 0.0f, brow - 0.03f) * (tv < 0.62f ? 1.f : 0.f));
            col = mix(col, hide * 1.2f, smoothstep(0.05f, 0.0f, std::fabs(tv - 0.67f)));
            for (float s : {-1.f, 1.f}) {
                const float e = ellipse(tu, tv, 0.5f + s * 0.19f, 0.52f, 0.11f, 0.08f);
                col = mix(col, rgb(20, 14, 8), e);
                col = mix(col, rgb(255, 226, 60),
                          ellipse(tu, tv, 0.5f + s * 0.19f, 0.52f, 0.08f, 0.055f));
                col = mix(col, rgb(10, 6, 4),
                          ellipse(tu, tv, 0.5f + s * 0.19f, 0.52f, 0.018f, 0.05f));
            }
            // The snout: broad, with two dark nostrils.
            col = mix(col, hide * 1.1f, ellipse(tu, tv, 0.5f, 0.3f, 0.14f, 0.16f));
            for (float s : {-1.f, 1.f})
                col = mix(col, rgb(20, 16, 10),
                          ellipse(tu, tv, 0.5f + s * 0.06f, 0.22f, 0.04f, 0.04f));
            const float scar = segment_distance(tu, tv, 0.22f, 0.72f, 0.36f, 0.36f);
            col = mix(col, rgb(140, 90, 80), line(scar, 0.006f));
            if (tv > 0.85f) col = mix(col, rgb(20, 18, 16), smoothstep(0.85f, 0.92f, tv));
            return col;
        }
        if (inside(JAW, u, v, tu, tv)) {
            // The jaw's front (tv 0 chin, 1 top): a wide underbite, a row of jagged teeth.
            Colour col = hide * 0.9f;
            if (tv > 0.45f && tv < 0.95f && tu > 0.08f && tu < 0.92f) {
                col = rgb(40, 12, 10);
                const float tooth = std::fabs(std::fmod(tu * 9, 1.f) - 0.5f);
                if (tv > 0.45f && tv < 0.45f + 0.35f * (1 - tooth * 2))
                    col = rgb(222, 210, 160) * (0.8f + 0.2f * tv);
            }
            return col;
        }
        if (inside(TUSK, u, v, tu, tv)) return mix(rgb(200, 180, 120), rgb(246, 238, 210), tv);
        if (inside(HIDE, u, v, tu, tv) && tv > 0.5f) {
            // Tops and bottoms of the head and the limbs: the crown has black bristles.
            return mix(hide, rgb(26, 22, 18),
                       smoothstep(0.3f, 0.6f, tile_noise(u, v * 0.3f, 96, 235)) * 0.8f);
        }
        if (inside(LEATHER, u, v, tu, tv)) return studded_leather(u, v, x, y);
        if (inside(CHEST, u, v, tu, tv)) {
            // A bare chest (tv 0 the bottom, 1 the shoulders): heavy pectorals, crossed by a
            // harness of two straps meeting at an iron ring.
            Colour col = hide;
            for (float s : {-1.f, 1.f}) {
                const float pec = ellipse(tu, tv, 0.5f + s * 0.2f, 0.5f, 0.22f, 0.3f);
                col = col * (1 - 0.25f * clamp01(1 - pec) * (tv < 0.5f ? 1.f : 0.f));
                col = mix(col, col * 1.15f, pec * 0.5f);
            }
            for (float s : {-1.f, 1.f}) {
                const float d = (tu - 0.5f) - s * (tv - 0.42f) * 0.8f;
                if (std::fabs(d) < 0.06f)
                    col = studded_leather(u, v, x, y) * (std::fabs(d) > 0.05f ? 0.6f : 1.f);
            }
            const float ring = std::fabs(std::hypot((tu - 0.5f) * 2, tv - 0.42f) - 0.08f);
            col = mix(col, rgb(150, 150, 156), clamp01(1 - ring * 40));
            return col;
        }
        if (inside(BELLY, u, v, tu, tv)) {
            // A scarred belly over the belt.
            Colour col = hide * (0.85f + 0.2f * tv);
            col = mix(col, col * 0.5f, ellipse(tu, tv, 0.5f, 0.45f, 0.02f, 0.06f));
            const float scar = segment_distance(tu, tv, 0.25f, 0.8f, 0.65f, 0.3f);
            col = mix(col, rgb(150, 110, 90), line(scar, 0.004f));
            return col;
        }
        if (inside(FLANK, u, v, tu, tv)) {
            // The torso's flanks and back, one strap running over each side.
            Colour col = hide * 0.9f;
            if (std::fabs(std::fmod(tu * 4, 1.f) - 0.5f) < 0.12f && tv < 0.5f)
                col = studded_leather(u, v, x, y) * 0.9f;
            return col;
        }
        if (v >= BREECHES.v1) {
            // Shaggy brown fur breeches: tufts in clumps, darker in their hollows.
            const float shag = tile_noise(u, v * 0.35f, 48, 236);
            const float tuft = tile_fbm(u, v, 12, 3, 238);
            Colour col =
                mix(rgb(58, 42, 28), rgb(140, 108, 72), clamp01(0.5f + 0.45f * shag + 0.4f * tuft));
            const CellSample clump = tile_cells(u, v, 14, 239);
            col = col * (0.7f + 0.4f * smoothstep(0.9f, 0.2f, clump.d1));
            return col;
        }
        return hide;
    });
    return c;
}
