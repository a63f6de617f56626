// SPDX-License-Identifier: MIT
// The real level's surfaces and lights, for comparing the lightmap computation with the plain one
// where it counts.
#pragma once

#include "game/lightmap/lightmap_texels.h"
#include "game/world/scene.h"

// The game's five lights as its start-up sets them, in world space, and its global ambient.
constexpr int LEVEL_LIGHT_COUNT = 5;
extern const LightRecord LEVEL_LIGHTS[LEVEL_LIGHT_COUNT];
extern const float LEVEL_GLOBAL_AMBIENT[3];

// The same lights set into OpenGL (GL_LIGHT0 to GL_LIGHT4, identity model-view), where
// build_lightmap reads them.
void set_level_gl_lights();

// A scene holding every surface of the game's level, built as the level builds them.
Scene level_surfaces_scene();
