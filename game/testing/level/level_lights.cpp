// SPDX-License-Identifier: MIT
#include "game/testing/level/level_lights.h"

#include "game/level/level.h"
#include "game/world/models.h"
#include "game/world/surface.h"

#include <GL/gl.h>

namespace {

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

// Two white lights, two red ones at x = 29, and a purple one whose falloff of 0.09 is steeper than
// the others' 0.05.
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
    // OpenGL multiplies GL_POSITION by the current model-view matrix, so loading the identity
    // first keeps the stored positions in world coordinates.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < LEVEL_LIGHT_COUNT; ++i) {
        const LightRecord& l = LEVEL_LIGHTS[i];
        // GL_LIGHTi equals GL_LIGHT0 + i, so entry i of LEVEL_LIGHTS lands in light i.
        const GLenum id = GL_LIGHT0 + GLenum(i);
        // w = 1 makes each light positional, so distance attenuation applies to it.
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
        // Each row is built with zero rotation and added in table order.
        Surface s;
        surface_init(s, row.name, raumwuerfel, row.x, row.y, row.z, 0, 0, 0, row.face, row.sx,
                     row.sy, row.sz, row.texture);
        scene.surfaces.push_back(s);
    }
    return scene;
}
