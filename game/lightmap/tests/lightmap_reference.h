// The lightmap computation written out as defined, texel by texel, with the shadow test walking
// every surface of the scene: what the fast computation has to give bit for bit. The real level
// and its lights, for comparing the two where it counts.
#pragma once

#include "game/lightmap/lightmap_texels.h"
#include "game/world/scene.h"

// The texels of the surface; with a step above 1 only those whose index r * W + c is a multiple
// of it (the others stay zero), so that a sample spread over a large grid costs a fraction of the
// whole.
TexelGrid reference_lightmap_texels(const Scene& scene, const Surface& surface,
                                    const LightRecord* lights, int count,
                                    const float* global_ambient, int texels_per_unit, int step = 1);

// The game's five lights as its start-up sets them, in world space, and its global ambient.
constexpr int LEVEL_LIGHT_COUNT = 5;
extern const LightRecord LEVEL_LIGHTS[LEVEL_LIGHT_COUNT];
extern const float LEVEL_GLOBAL_AMBIENT[3];

// The same lights set into OpenGL (GL_LIGHT0 to GL_LIGHT4, identity model-view), where
// build_lightmap reads them.
void set_level_gl_lights();

// A scene holding every surface of the game's level, built as the level builds them.
Scene level_surfaces_scene();
