// SPDX-License-Identifier: MIT
#include "game/testing/lightmap/lightmap_reference.h"

#include "game/lightmap/shadow.h"
#include "game/world/surface.h"

#include <algorithm>

// Each texel's colour is built from every light that faces the surface, then the global ambient is
// added to it. A light that faces the surface but is blocked still adds nothing, not even its
// ambient, because both its ambient and its diffuse are scaled by the same intensity.
TexelGrid reference_lightmap_texels(const Scene& scene, const Surface& surface,
                                    const LightRecord* lights, int count,
                                    const float* global_ambient, int texels_per_unit, int step) {
    // At most LIGHTMAP_MAX_LIGHTS lights are used, and a negative count uses none.
    count = std::clamp(count, 0, LIGHTMAP_MAX_LIGHTS);
    const LightmapFrame f = lightmap_frame(surface);
    // These are the edge vectors from corner a along the grid's columns (eu) and rows (ev).
    const Vec3 eu = f.b - f.a, ev = f.c - f.a;
    TexelGrid grid;
    grid.width = lightmap_extent(f.a, f.b, texels_per_unit);
    grid.height = lightmap_extent(f.a, f.c, texels_per_unit);
    grid.rgb.assign(size_t(grid.width) * size_t(grid.height) * 3, 0.0f);
    for (int r = grid.height - 1; r >= 0; --r) {
        for (int c = 0; c < grid.width; ++c) {
            // The product is widened so that r * width cannot overflow int on large grids. step
            // must be at least 1. For example, with width 4 and step 3, the texel at row 1, column
            // 2 has index 6 and is computed.
            if ((static_cast<long long>(r) * grid.width + c) % step != 0) continue;
            // The sample sits at the texel's low corner, not its centre: column 0, row 0 gives
            // exactly a.
            const Vec3 p =
                f.a + eu * (float(c) / float(grid.width)) + ev * (float(r) / float(grid.height));
            float colour[3] = {0.0f, 0.0f, 0.0f};
            for (int i = 0; i < count; ++i) {
                const LightRecord& l = lights[i];
                if (!light_faces_surface(surface.normal, f.a, l.position)) continue;
                const float d = distance(l.position, p);
                float intensity = 0.0f;
                if (light_reaches_point(scene, l.position, p, surface.id))
                    intensity = dot(normalize(l.position - p), surface.normal) /
                                (l.constant + l.linear * d + l.quadratic * d * d);
                for (int k = 0; k < 3; ++k)
                    colour[k] += (l.ambient[k] + l.diffuse[k]) * intensity;
            }
            float* out = &grid.rgb[(size_t(r) * size_t(grid.width) + size_t(c)) * 3];
            for (int k = 0; k < 3; ++k)
                out[k] = std::min(colour[k] + global_ambient[k], 1.0f);
        }
    }
    return grid;
}
