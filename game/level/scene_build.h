// SPDX-License-Identifier: MIT
// Scene assembly for the level builder: adding objects to the global scene, and giving the built
// scene its GL objects (display lists, vertex buffers, the surfaces' lightmaps).
#pragma once

#include "game/world/scene.h"

#include <GL/gl.h>

// Each appends a copy of the object to its list of the scene.
void scene_add_figure(Monster& monster);
void scene_add_item(Item& item);
void scene_add_prop(Prop& prop);
void scene_add_surface(Surface& surface);

// The level's lightmaps: pictures of this many pixels a side, from this many texels per unit.
constexpr int LEVEL_LIGHTMAP_SIZE = 128;
constexpr int LEVEL_TEXELS_PER_UNIT = 64;

// The scene's GL objects: the display lists of the props (a material only in the list of mesh 0),
// figures and items; with count >= 0, every surface whose name does not contain "licht" gets its
// lightmap from these lights, then every surface its display lists. While the buffer path is
// selected every object also gets its vertex buffers, so a level built during a restart draws
// like the rest.
void scene_build_gl(const GLenum* lights, int count);
