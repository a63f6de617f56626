/*
 * Computes lightmap texels the slow, direct way and supplies the real level's lights and surfaces
 * so the fast computation can be checked against it. reference_lightmap_texels visits each texel,
 * sums each facing light's attenuated cosine wherever light_reaches_point finds no blocker among
 * the scene's surfaces, then adds the global ambient and caps each channel at 1.
 * set_level_gl_lights loads the same LEVEL_LIGHTS into fixed-function OpenGL, and
 * level_surfaces_scene builds every LEVEL_SURFACES row into a Scene, so both paths see identical
 * input.
 */
#include "lightmap_reference.h"

#include "game/level/level.h"
#include "game/lightmap/shadow.h"
#include "game/world/models.h"
#include "game/world/surface.h"

#include <GL/gl.h>

#include <algorithm>

TexelGrid reference_lightmap_texels(const Scene& scene, const Surface& surface,
                                    const LightRecord* lights, int count,
                                    const float* global_ambient, int texels_per_unit, int step) {
    // A negative count lights nothing, and lights past LIGHTMAP_MAX_LIGHTS are dropped, matching
    // the fast path's limit.
    count = std::clamp(count, 0, LIGHTMAP_MAX_LIGHTS);
    const LightmapFrame f = lightmap_frame(surface);
    const Vec3 eu = f.b - f.a, ev = f.c - f.a;
    TexelGrid grid;
    grid.width = lightmap_extent(f.a, f.b, texels_per_unit);
    grid.height = lightmap_extent(f.a, f.c, texels_per_unit);
    grid.rgb.assign(size_t(grid.width) * size_t(grid.height) * 3, 0.0f);
    for (int r = grid.height - 1; r >= 0; --r) {
        for (int c = 0; c < grid.width; ++c) {
            // The flat index is widened so r * width cannot overflow int; with step 3 on a 64-wide
            // grid, row 1 keeps c = 2, 5, 8 and so on.
            if ((static_cast<long long>(r) * grid.width + c) % step != 0) continue;
            // The sample sits at the texel's low corner: c = 0 lands on A, and the last column
            // stops one texel short of B.
            const Vec3 p =
                f.a + eu * (float(c) / float(grid.width)) + ev * (float(r) / float(grid.height));
            float colour[3] = {0.0f, 0.0f, 0.0f};
            for (int i = 0; i < count; ++i) {
                const LightRecord& l = lights[i];
                // Facing is tested once against corner A, so a light is kept or dropped for the
                // whole surface, not per texel.
                if (!light_faces_surface(surface.normal, f.a, l.position)) continue;
                const float d = distance(l.position, p);
                float intensity = 0.0f;
                if (light_reaches_point(scene, l.position, p, surface.id))
                    intensity = dot(normalize(l.position - p), surface.normal) /
                                (l.constant + l.linear * d + l.quadratic * d * d);
                // The light's ambient is scaled by intensity too, so a shadowed texel gets none of
                // this light at all.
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

namespace {

// All level lights share constant 1 and linear 0.1; only the quadratic term differs.
LightRecord light(Vec3 position, Vec3 ambient, Vec3 diffuse, float quadratic) {
    LightRecord l;
    l.quadratic = quadratic;
    l.linear = 0.1f;
    l.constant = 1.0f;
    l.position = position;
    for (int k = 0; k < 3; ++k) {
        l.ambient[k] = ambient[k];
        l.diffuse[k] = diffuse[k];
    }
    return l;
}

} // namespace

const LightRecord LEVEL_LIGHTS[LEVEL_LIGHT_COUNT] = {
    light({0, 5, 0}, {0.3f, 0.3f, 0.3f}, {1, 1, 1}, 0.05f),
    light({-45, 4.5f, -17}, {0.3f, 0.3f, 0.3f}, {1, 1, 1}, 0.05f),
    light({29, 1, -10}, {0.3f, 0, 0}, {0.8f, 0.1f, 0.1f}, 0.05f),
    light({29, 1, -24}, {0.3f, 0, 0}, {0.8f, 0.1f, 0.1f}, 0.05f),
    light({-20, 3, 29}, {0.25f, 0, 0.25f}, {0.7f, 0.1f, 0.7f}, 0.09f),
};
// OpenGL's default light-model ambient, which the game keeps.
const float LEVEL_GLOBAL_AMBIENT[3] = {0.2f, 0.2f, 0.2f};

void set_level_gl_lights() {
    glMatrixMode(GL_MODELVIEW);
    // With an identity model-view, GL_POSITION stores these coordinates unchanged, i.e. in world
    // space.
    glLoadIdentity();
    for (int i = 0; i < LEVEL_LIGHT_COUNT; ++i) {
        const LightRecord& l = LEVEL_LIGHTS[i];
        const GLenum id = GL_LIGHT0 + GLenum(i);
        // w = 1 makes each a positional light, so OpenGL applies the three attenuation factors
        // below.
        const float position[4] = {l.position.x, l.position.y, l.position.z, 1};
        const float ambient[4] = {l.ambient[0], l.ambient[1], l.ambient[2], 1};
        const float diffuse[4] = {l.diffuse[0], l.diffuse[1], l.diffuse[2], 1};
        glLightfv(id, GL_POSITION, position);
        glLightfv(id, GL_AMBIENT, ambient);
        glLightfv(id, GL_DIFFUSE, diffuse);
        glLightf(id, GL_CONSTANT_ATTENUATION, l.constant);
        glLightf(id, GL_LINEAR_ATTENUATION, l.linear);
        glLightf(id, GL_QUADRATIC_ATTENUATION, l.quadratic);
    }
    const float global[4] = {LEVEL_GLOBAL_AMBIENT[0], LEVEL_GLOBAL_AMBIENT[1],
                             LEVEL_GLOBAL_AMBIENT[2], 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
}

Scene level_surfaces_scene() {
    Scene scene;
    for (const SurfaceRow& row : LEVEL_SURFACES) {
        Surface s;
        surface_init(s, row.name, raumwuerfel, row.x, row.y, row.z, 0, 0, 0, row.face, row.sx,
                     row.sy, row.sz, row.texture);
        scene.surfaces.push_back(s);
    }
    return scene;
}
