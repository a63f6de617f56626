// SPDX-License-Identifier: MIT
// Paints every texture of the texture table into the game's working directory. The textures
// that surfaces repeat (GL_REPEAT) are built only from periodic noise and whole-number patterns,
// so their edges meet without a seam.
#include "canvas.h"
#include "noise.h"
#include "platform/help_option.h"
#include "skins.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int S = 256;
constexpr float TAU = 6.2831853f;

float uf(int x) {
    return (float(x) + 0.5f) / S;
}
Colour grey(float v) {
    return {v, v, v};
}

Canvas marble(Colour base, Colour shade, Colour vein_col, uint32_t seed, float wu, float wv) {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float cloud = tile_fbm(u, v, 3, 5, seed);
        Colour col = mix(base, shade, clamp01(0.5f + cloud * 0.9f));
        // Veins: a wave crossing the texture a whole number of times, bent by noise.
        const float warp = 5.5f * tile_fbm(u, v, 2, 6, seed + 50);
        const float vein = std::pow(1 - std::fabs(std::sin(TAU * (wu * u + wv * v) + warp)), 18.f);
        const float fine_warp = 7 * tile_fbm(u, v, 4, 5, seed + 9);
        const float fine =
            std::pow(1 - std::fabs(std::sin(TAU * (3 * u - 2 * v) + fine_warp)), 40.f);
        col = mix(col, vein_col, clamp01(vein * 0.85f + fine * 0.45f));
        return col + grey(tile_noise(u, v, 64, seed + 3) * 0.02f);
    });
    return c;
}

// Ashlar wall: four courses of blocks, every other course shifted by half a block.
Canvas stone_wall() {
    Canvas c(S, S);
    const int course = 64, block = 128, mortar = 4;
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const int row = y / course;
        const int xs = (x + (row % 2) * block / 2) % S;
        const int col = xs / block;
        const int bx = xs % block, by = y % course;
        const float edge = float(std::min({bx, block - 1 - bx, by, course - 1 - by}));
        const float id = hash01(uint32_t(row), uint32_t(col), 77);
        const float rough = tile_fbm(u, v, 8, 5, 11);
        Colour stone = mix(rgb(226, 212, 188), rgb(246, 232, 204), id);
        stone = stone * (0.93f + 0.14f * rough) + grey(tile_noise(u, v, 64, 12) * 0.04f);
        // Chipped, darker edges, then the mortar.
        stone = stone * (0.9f + 0.1f * smoothstep(mortar, mortar + 6, edge + rough * 4));
        if (edge < mortar + rough * 2)
            return rgb(164, 154, 136) * (0.85f + 0.3f * tile_noise(u, v, 32, 13));
        // Light from above: the top edge of each block is lit, the bottom edge shaded.
        if (by < mortar + 4) stone = stone * 1.08f;
        if (course - 1 - by < mortar + 4) stone = stone * 0.9f;
        return stone;
    });
    return c;
}

Canvas cobblestones() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float wu = u + 0.03f * tile_noise(u, v, 4, 21),
                    wv = v + 0.03f * tile_noise(u, v, 4, 22);
        const CellSample s = tile_cells(wu, wv, 6, 23);
        const float gap = s.d2 - s.d1;
        Colour stone = mix(rgb(216, 206, 190), rgb(242, 228, 200), s.id);
        if (s.id > 0.8f) stone = mix(stone, rgb(222, 190, 160), 0.5f);
        const float dome = 1.05f - 0.16f * s.d1; // rounded tops catch more light
        stone = stone * dome * (0.9f + 0.12f * tile_fbm(u, v, 16, 4, 24));
        const float edge = smoothstep(0.03f, 0.1f, gap);
        return mix(rgb(120, 112, 98) * (0.85f + 0.3f * tile_noise(u, v, 32, 25)), stone, edge);
    });
    return c;
}

// Streaks along v built from waves of whole-number frequencies, so they tile: on the walls that
// use the water (v runs up the wall) they fall, on the river floors they run with the current.
float streaks(float u, float v, uint32_t seed) {
    float sum = 0;
    for (uint32_t i = 0; i < 14; ++i) {
        const float fu = float(6 + int(hash01(i, seed) * 34)); // across: narrow streaks
        const float fv = float(int(hash01(i, seed + 1) * 3));  // along: slow drift
        const float phase = hash01(i, seed + 2) * TAU;
        sum += std::sin(TAU * (fu * u + fv * v) + phase) / std::sqrt(fu);
    }
    return sum * 0.45f;
}

Canvas water() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float depth = tile_fbm(u, v, 2, 4, 31);
        // Sheets of water: the streaks wander a little with the larger swell.
        const float wu = u + 0.02f * tile_fbm(u, v, 4, 3, 34);
        const float sheet = streaks(wu, v, 35);
        Colour col = mix(rgb(70, 152, 182), rgb(112, 200, 216), clamp01(0.5f + 0.6f * depth));
        // The bright net that the ripples throw onto the river bed, seen through the water.
        const CellSample net = tile_cells(u + 0.08f * tile_fbm(u, v, 3, 3, 32),
                                          v + 0.08f * tile_fbm(u, v, 3, 3, 33), 6, 39);
        const float caustic = 1 - smoothstep(0.0f, 0.08f, net.d2 - net.d1);
        col = col + rgb(60, 100, 96) * (caustic * 0.45f);
        col = mix(col, rgb(188, 230, 240), smoothstep(0.25f, 0.9f, sheet) * 0.65f);
        col = col * (0.88f + 0.2f * clamp01(0.5f + sheet));
        // Foam: white flecks torn along the flow.
        const float foam = tile_fbm(u, v, 8, 3, 36) + 0.6f * streaks(wu, v, 37);
        col = mix(col, rgb(222, 236, 240), smoothstep(0.55f, 0.95f, foam) * 0.85f);
        // Glints where the surface catches the light.
        const float glint = hash01(uint32_t(x), uint32_t(y / 6), 38);
        if (glint > 0.997f) col = mix(col, rgb(240, 250, 255), 0.5f);
        return col;
    });
    return c;
}

// Lava: plates of dark crust, red hot towards their rims and crazed with fine glowing cracks,
// floating on molten rock that runs from orange to a yellow-white core. The molten rock stays
// near full brightness in every channel it has, so that it still glows once the lightmap has
// darkened the floor, and stands out against the crust.
Canvas lava() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float wu = u + 0.06f * tile_fbm(u, v, 3, 3, 41),
                    wv = v + 0.06f * tile_fbm(u, v, 3, 3, 42);
        const CellSample s = tile_cells(wu, wv, 4, 43);
        // Channels of melt between the plates, wide in places and pinched in others.
        const float width = 0.2f + 0.22f * clamp01(0.5f + tile_fbm(u, v, 4, 3, 46));
        const float gap = s.d2 - s.d1;
        const float molten = 1 - smoothstep(0.7f * width, width, gap);
        const float core = 1 - smoothstep(0.0f, 0.5f * width, gap);
        const float pulse = clamp01(0.5f + 0.8f * tile_fbm(u, v, 4, 4, 44));
        const float rock = tile_fbm(u, v, 16, 4, 45);
        Colour crust = mix(rgb(84, 24, 12), rgb(138, 42, 16), clamp01(0.5f + 0.6f * rock));
        // The plates' rims glow where the melt heats them.
        crust = mix(crust, rgb(232, 64, 6), smoothstep(1.9f * width, width, gap) * 0.9f);
        // Fine cracks through the plates show the melt underneath.
        const CellSample f = tile_cells(wu, wv, 11, 47);
        const float fine = (1 - smoothstep(0.015f, 0.06f, f.d2 - f.d1)) * (0.5f + 0.5f * pulse) *
                           smoothstep(-0.15f, 0.25f, tile_fbm(u, v, 3, 3, 48));
        crust = mix(crust, rgb(255, 104, 8), fine * 0.85f);
        Colour melt = mix(rgb(255, 112, 6), rgb(255, 186, 40), pulse);
        melt = mix(melt, rgb(255, 238, 150), core * (0.35f + 0.65f * pulse));
        return mix(crust, melt, molten);
    });
    return c;
}

// Iron grating over a dark canal: square holes, bevelled bars, a little rust.
Canvas canal_grating() {
    Canvas c(S, S);
    const int pitch = 32, bar = 9;
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const int gx = (x + bar / 2) % pitch, gy = (y + bar / 2) % pitch;
        const bool on_bar = gx < bar || gy < bar;
        if (!on_bar) {
            // Looking down into the hole: darker towards its far corner.
            const float d = float(std::min(gx - bar, gy - bar)) / float(pitch - bar);
            return rgb(14, 16, 18) * (0.6f + 0.8f * d) +
                   rgb(10, 30, 35) * tile_noise(u, v, 16, 51) * 0.3f;
        }
        const float rust = smoothstep(0.1f, 0.6f, tile_fbm(u, v, 8, 5, 52));
        Colour metal = mix(rgb(105, 108, 112), rgb(120, 70, 40), rust * 0.7f);
        metal = metal * (0.85f + 0.2f * tile_noise(u, v, 64, 53));
        // Bevel: the bar's upper-left faces catch the light.
        const int along = gx < bar ? gx : gy;
        metal = metal * (along < 3 ? 1.25f : along > bar - 3 ? 0.7f : 1.f);
        return metal;
    });
    return c;
}

Canvas pastel_plaster() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float tone = tile_fbm(u, v, 2, 3, 61);
        Colour col = mix(rgb(238, 212, 196), rgb(214, 200, 226), clamp01(0.5f + tone));
        // Trowel strokes and fine sand grain.
        const float strokes = tile_fbm(u * 1.f, v, 6, 4, 62);
        const float grain = tile_noise(u, v, 128, 63);
        return col * (0.95f + 0.06f * strokes) + grey(grain * 0.025f);
    });
    return c;
}

Canvas grass_mat() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        return mix(rgb(88, 152, 58), rgb(116, 186, 72), clamp01(0.5f + tile_fbm(u, v, 4, 4, 71)));
    });
    // Blades: short strokes leaning every which way, wrapped at the edges.
    for (uint32_t i = 0; i < 9000; ++i) {
        const float x0 = hash01(i, 1, 72) * S, y0 = hash01(i, 2, 72) * S;
        const float len = 6 + 12 * hash01(i, 3, 72);
        const float ang = -1.57f + (hash01(i, 4, 72) - 0.5f) * 1.6f;
        const float shade = hash01(i, 5, 72);
        Colour blade = mix(rgb(118, 196, 78), rgb(204, 244, 138), shade * shade);
        const int steps = int(len * 2);
        for (int k = 0; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            const float px = x0 + std::cos(ang) * len * t, py = y0 + std::sin(ang) * len * t;
            const Colour tip = mix(blade * 0.7f, blade, t);
            c.blend_wrapped(int(std::floor(px)), int(std::floor(py)), tip, 0.8f);
        }
    }
    return c;
}

Colour wood(float u, float v, uint32_t seed, bool along_x) {
    const float a = along_x ? v : u, b = along_x ? u : v;
    const float rings = std::sin(TAU * (14 * a + 2.5f * tile_fbm(u, v, 2, 4, seed)) +
                                 3 * tile_noise(a, b, 3, seed + 1));
    const float streak = tile_noise(along_x ? u * 0.25f : u, along_x ? v : v * 0.25f, 32, seed + 2);
    Colour col = mix(rgb(120, 78, 42), rgb(160, 110, 62), 0.5f + 0.5f * rings);
    return col * (0.9f + 0.12f * streak);
}

// The door: vertical oak planks with thin dark seams, two battens across them held by iron nails.
// The door repeats the picture twice each way, so it shows eight planks and four battens.
Canvas wooden_grating() {
    Canvas c(S, S);
    const int planks = 4, plank = S / planks;
    const int battens[2][2] = {{34, 70}, {162, 198}}; // rows from, to
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const int k = x / plank, px = x % plank;
        // Each plank its own tone, grain running down it.
        Colour col =
            wood(u, v, 81 + uint32_t(k) % 2, false) * (0.78f + 0.3f * hash01(uint32_t(k), 84));
        col = col * (0.9f + 0.1f * tile_noise(u, v, 8, 85 + uint32_t(k)));
        // Rounded plank edges and the seam between planks: dark, not a hole.
        if (px < 2 || px >= plank - 1)
            col = rgb(34, 22, 14);
        else if (px < 5)
            col = col * 0.75f;
        else if (px > plank - 5)
            col = col * 1.1f;
        // A knot here and there.
        const float kx = (float(k) + 0.3f + 0.4f * hash01(uint32_t(k), 86)) * plank;
        const float ky = hash01(uint32_t(k), 87) * S;
        const float knot = disc_coverage(float(x), float(y), kx, ky, 6);
        col = mix(col, rgb(60, 36, 20), knot * 0.8f);
        for (const auto& b : battens) {
            if (y >= b[0] && y < b[1]) {
                Colour bat = wood(u, v, 88, true) * 0.85f;
                if (y < b[0] + 3) bat = bat * 1.25f;
                if (y >= b[1] - 3) bat = bat * 0.6f;
                // Two nails per plank.
                for (int n = 0; n < 2; ++n) {
                    const float nx = float(k * plank + plank / 2), ny = float(b[0] + 10 + n * 16);
                    const float head = disc_coverage(float(x), float(y), nx, ny, 4);
                    bat = mix(bat, rgb(50, 48, 50), head);
                    bat = mix(bat, rgb(150, 150, 156),
                              disc_coverage(float(x), float(y), nx - 1.2f, ny - 1.2f, 1.5f) * 0.9f);
                }
                col = bat;
            } else if (y >= b[1] && y < b[1] + 6) {
                col = col * (0.55f + 0.075f * float(y - b[1])); // the batten's shadow
            }
        }
        return col;
    });
    return c;
}

Canvas pizza() {
    Canvas c(S, S);
    const float r = S / 2.f;
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float d = std::hypot(px - r, py - r) / r;
        const float n = tile_fbm(u, v, 8, 4, 91);
        Colour crust = mix(rgb(196, 140, 70), rgb(226, 180, 110), 0.5f + 0.5f * n);
        if (d > 0.97f) return crust * 0.8f;
        if (d > 0.84f) {
            // The rim: golden, browned on top.
            const float top = 1 - std::fabs(d - 0.905f) / 0.065f;
            return mix(crust * 0.85f, rgb(168, 100, 44), clamp01(top * 0.6f + n * 0.3f));
        }
        Colour col = mix(rgb(180, 40, 24), rgb(210, 70, 34), 0.5f + 0.5f * n); // tomato
        const float cheese = tile_fbm(u, v, 6, 5, 92);
        if (cheese > -0.08f)
            col = mix(col, mix(rgb(246, 222, 140), rgb(252, 238, 180), clamp01(cheese * 2)),
                      smoothstep(-0.08f, 0.02f, cheese));
        // Salami slices.
        for (uint32_t i = 0; i < 9; ++i) {
            const float a = TAU * float(i) / 9 + 0.3f, rr = i == 8 ? 0 : (i % 2 ? 0.52f : 0.3f) * r;
            const float sx = r + std::cos(a) * rr, sy = r + std::sin(a) * rr;
            const float cov = disc_coverage(px, py, sx, sy, 19);
            if (cov > 0) {
                const float fat = hash01(uint32_t(px / 3), uint32_t(py / 3), i) > 0.85f ? 1.f : 0.f;
                Colour sal = mix(rgb(150, 30, 30), rgb(225, 150, 140), fat * 0.8f);
                sal = sal * (0.8f + 0.25f * (1 - std::hypot(px - sx, py - sy) / 19));
                col = mix(col, sal, cov);
            }
        }
        // Basil leaves.
        for (uint32_t i = 0; i < 6; ++i) {
            const float a = TAU * float(i) / 6 + 1.0f;
            const float cov =
                disc_coverage(px, py, r + std::cos(a) * 0.72f * r, r + std::sin(a) * 0.72f * r, 7);
            col = mix(col, rgb(40, 110, 40), cov);
        }
        return col;
    });
    return c;
}

// A blade and hilt as bands along the texture's height: steel from the tip (v 0) to the
// guard, then guard, grip and pommel. Across the blade, u 0.5 is its middle ridge and u 0 and 1
// its edges. The short sword is bright steel, brass and brown leather; the Deathbringer a
// blackened blade with a channel of red runes, honed grey edges, a black guard set with red
// stones and a grip bound in red cord.
Canvas sword(bool long_sword) {
    Canvas c(S, S);
    const float blade_end = long_sword ? 0.72f : 0.66f;
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float n = tile_noise(u, v, 16, long_sword ? 104 : 105);
        if (v < blade_end) {
            const float across = std::fabs(u - 0.5f) * 2; // 0 ridge, 1 edge
            const float brushed = tile_noise(u * 0.1f, v, 64, long_sword ? 101 : 102);
            if (!long_sword) {
                // Polished steel: the flats shade from a bright ridge to a honed bevel.
                Colour steel = mix(rgb(200, 206, 216), rgb(150, 156, 168), across);
                if (across > 0.8f) steel = rgb(236, 240, 246); // the edge bevel
                if (std::fabs(across - 0.8f) < 0.02f) steel = steel * 0.75f;
                if (across < 0.05f) steel = steel * 1.1f;
                const float wear = smoothstep(0.5f, 0.8f, tile_fbm(u, v, 8, 3, 106));
                steel = mix(steel, rgb(130, 120, 110), wear * 0.3f);
                return steel * (0.94f + 0.08f * brushed);
            }
            Colour steel = mix(rgb(104, 106, 122), rgb(70, 72, 88), across);
            steel = steel + rgb(24, 26, 34) * (0.5f + 0.5f * brushed);
            if (across > 0.78f)
                steel = mix(rgb(180, 186, 200), rgb(238, 242, 248), (across - 0.78f) / 0.22f);
            if (std::fabs(across - 0.78f) < 0.025f) steel = rgb(30, 26, 32);
            // The fuller: a groove down the middle, filled with runes that glow red.
            if (across < 0.24f) {
                steel = rgb(48, 16, 16);
                // One rune every 18 pixels down the groove: a stave and up to four twigs.
                const int row = int(v * 14);
                const float px = (u - 0.5f) * S, py = std::fmod(v * 14, 1.f) * S / 14;
                const uint32_t shape = uint32_t(hash01(uint32_t(row), 107) * 15) + 1;
                float d = std::fabs(px) + (py < 3 || py > 15 ? 9.f : 0.f);
                const float twigs[4][4] = {
                    {0, 5, 7, 1}, {0, 9, -7, 5}, {0, 12, 7, 15}, {0, 8, -6, 12}};
                for (int t = 0; t < 4; ++t)
                    if (shape & (1u << t))
                        d = std::min(d, segment_distance(px, py, twigs[t][0], twigs[t][1],
                                                         twigs[t][2], twigs[t][3]));
                const float ink = clamp01(1.8f - d);
                steel = mix(steel, rgb(255, 128, 44), ink);
                steel = steel + rgb(160, 30, 0) * (1 - across / 0.24f) * 0.4f;
            }
            return steel;
        }
        const float g0 = blade_end, g1 = blade_end + 0.07f, p0 = 0.93f;
        if (v < g1) {
            const float t = (v - g0) / (g1 - g0);
            const float cell = std::fmod(u * 4, 1.f); // one face of the guard per quarter
            if (!long_sword) {
                Colour brass = rgb(176, 130, 62) * (1.15f - 0.5f * std::fabs(t - 0.4f));
                if (std::fabs(std::fmod(cell * 6, 1.f) - 0.5f) < 0.05f) brass = brass * 0.7f;
                return brass + grey(n * 0.04f);
            }
            Colour iron = rgb(74, 70, 84) * (1.2f - 0.5f * std::fabs(t - 0.4f)) + grey(n * 0.03f);
            const float gem = std::hypot((cell - 0.5f) * 4, (t - 0.5f) * 2);
            if (gem < 0.5f) iron = mix(rgb(255, 80, 60), rgb(120, 0, 10), gem * 2);
            if (std::fabs(gem - 0.55f) < 0.06f) iron = rgb(120, 110, 80);
            return iron;
        }
        if (v < p0) {
            const float turn = std::sin(TAU * (u * 4 + (v - g1) * 60));
            if (!long_sword) return rgb(96, 60, 32) * (0.7f + 0.35f * (0.5f + 0.5f * turn));
            // Black leather bound in red cord.
            Colour grip = rgb(62, 50, 48) * (0.8f + 0.3f * (0.5f + 0.5f * turn));
            if (std::fabs(std::fmod((v - g1) * 30 + u * 2, 1.f) - 0.5f) < 0.08f)
                grip = rgb(200, 40, 40);
            return grip;
        }
        const float dome = 1 - std::fabs(v - 0.965f) / 0.035f;
        return (long_sword ? rgb(100, 92, 100) : rgb(190, 146, 70)) * (0.8f + 0.4f * clamp01(dome));
    });
    return c;
}

// A wall torch as bands: flame, pitch-soaked head, wooden shaft, iron bracket.
Canvas torch() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float n = tile_fbm(u, v, 8, 4, 111);
        if (v < 0.3f) {
            const float t = v / 0.3f + 0.25f * n;
            const float core = 1 - std::fabs(u - 0.5f) * 2;
            Colour flame = mix(rgb(255, 245, 170), rgb(255, 140, 20), clamp01(t));
            flame = mix(flame, rgb(200, 50, 0), clamp01(t - 0.7f) * 2);
            return flame * (0.7f + 0.4f * core);
        }
        if (v < 0.45f) return mix(rgb(30, 20, 14), rgb(70, 40, 20), 0.5f + 0.5f * n);
        if (v < 0.85f) return wood(u, v * 0.5f, 112, false) * 0.85f;
        // Iron bracket with two rivets.
        Colour iron = rgb(60, 60, 64) * (0.85f + 0.3f * n);
        for (float rx : {0.25f, 0.75f}) {
            const float cov = disc_coverage(float(x), float(y), rx * S, 0.925f * S, 7);
            iron = mix(iron, rgb(130, 130, 136), cov);
        }
        return iron;
    });
    return c;
}

Canvas lever() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        if (v < 0.25f) {
            // The red knob, lit from the upper left.
            const float light = 1.2f - 0.6f * std::hypot(u - 0.35f, v / 0.25f - 0.3f);
            return rgb(170, 24, 20) * clamp01(light) + rgb(60, 30, 30) * 0.2f;
        }
        const float across = std::fabs(u - 0.5f) * 2;
        Colour steel = mix(rgb(200, 204, 210), rgb(90, 92, 98), across * across);
        return steel * (0.95f + 0.08f * tile_noise(u * 0.1f, v, 64, 121));
    });
    return c;
}

Canvas lever_holder() {
    Canvas c(S, S);
    c.paint([&](int x, int y) {
        const float u = uf(x), v = uf(y);
        const float rust = smoothstep(0.0f, 0.7f, tile_fbm(u, v, 6, 5, 131));
        Colour iron = mix(rgb(72, 72, 76), rgb(110, 60, 32), rust * 0.6f);
        iron = iron * (0.9f + 0.15f * tile_noise(u, v, 64, 132));
        // Raised border and the slot the lever moves in.
        const float border = std::min({u, 1 - u, v, 1 - v});
        if (border < 0.05f) iron = iron * (border < 0.02f ? 1.3f : 0.75f);
        const float slot = box_coverage(float(x), float(y), 108, 40, 148, 216, 20);
        iron = mix(iron, rgb(12, 12, 14), slot);
        for (float rx : {0.14f, 0.86f})
            for (float ry : {0.14f, 0.86f}) {
                const float cov = disc_coverage(float(x), float(y), rx * S, ry * S, 10);
                const float hi = disc_coverage(float(x), float(y), rx * S - 3, ry * S - 3, 3);
                iron = mix(iron, rgb(95, 95, 100), cov);
                iron = mix(iron, rgb(170, 170, 176), hi);
            }
        return iron;
    });
    return c;
}

// Lifts the shadows of a picture (each channel to the power gamma < 1) so that its shapes still
// read under a dim lightmap or light.
Canvas lifted(Canvas c, float gamma) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Colour k = c.get(x, y);
            c.set(x, y,
                  {std::pow(clamp01(k.r), gamma), std::pow(clamp01(k.g), gamma),
                   std::pow(clamp01(k.b), gamma)},
                  c.alpha(x, y));
        }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: image_gen_textures OUTPUT_DIR\n")) return 0;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    auto tga = [&](const char* name, const Canvas& c) {
        ok = c.save_tga24(dir + "/" + name) && ok;
    };
    auto bmp = [&](const char* name, const Canvas& c) {
        ok = c.save_bmp24(dir + "/" + name) && ok;
    };

    tga("marmor1.tga", marble(rgb(236, 233, 226), rgb(196, 194, 190), rgb(96, 98, 106), 1, 2, 1));
    tga("marmor2.tga", marble(rgb(112, 180, 150), rgb(78, 138, 112), rgb(232, 242, 228), 2, 1, 2));
    tga("wand7.tga", stone_wall());
    tga("steine.tga", cobblestones());
    tga("wasser.tga", water());
    tga("lava1.tga", lava());
    tga("kanalgitter.tga", lifted(canal_grating(), 0.75f));
    tga("pastell.tga", pastel_plaster());
    tga("rasenmatte.tga", grass_mat());
    tga("holzgitter.tga", lifted(wooden_grating(), 0.8f));
    bmp("pizza.bmp", pizza());
    tga("short_sword.tga", sword(false));
    tga("long_sword.tga", sword(true));
    tga("torch_an_wand.tga", torch());
    tga("hebel.tga", lever());
    tga("halterung_hebel.tga", lifted(lever_holder(), 0.75f));
    bmp("teletub_kleiderbuegel.bmp", lifted(teletubby_skin(), 0.7f));
    tga("fuerst_for_animat.tga", lifted(fuerst_skin(), 0.6f));
    tga("princess.tga", princess_skin());
    tga("hoehlenorc.tga", lifted(orc_skin(), 0.62f));
    return ok ? 0 : 1;
}
