// Scene assembly for the level builder: adding objects to the global scene with their display
// lists and vertex buffers, and the surfaces' lightmaps.
#pragma once

#include "game/world/scene.h"

#include <GL/gl.h>

// Each compiles the object's display lists (figures and items with a material in every list,
// props only in the list of mesh 0) and appends a copy. While the buffer path is selected the
// copy also gets its vertex buffers, so objects built during a restart draw like the rest.
void scene_add_figure(Monster& monster);
void scene_add_item(Item& item);
void scene_add_prop(Prop& prop);
// Appends a copy; its display lists follow once its lightmap exists (scene_build_lightmaps).
void scene_add_surface(Surface& surface);

// The level's lightmaps: pictures of this many pixels a side, from this many texels per unit.
constexpr int LEVEL_LIGHTMAP_SIZE = 128;
constexpr int LEVEL_TEXELS_PER_UNIT = 64;

// For every surface whose name does not contain "licht": its lightmap, then its display lists.
void scene_build_lightmaps(const GLenum* lights, int count);
