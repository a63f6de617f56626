// SPDX-License-Identifier: MIT
// The one level of the game, built by code: the hero's state, the props, figures, surfaces and
// items in a fixed order, and the reset that empties the scene for the next build.
#pragma once

#include <cstdint>
#include <vector>

struct CellBox;

// One row of the surface table: the arguments of surface_init (always the room cube, rotation 0).
struct SurfaceRow {
    const char* name;
    float x, y, z;
    uint32_t face;
    float sx, sy, sz;
    int32_t texture;
};

constexpr int LEVEL_SURFACE_COUNT = 200;
extern const SurfaceRow LEVEL_SURFACES[LEVEL_SURFACE_COUNT];

// The boxes of open space the level is divided into, for the visibility of its rooms.
extern const std::vector<CellBox> LEVEL_CELLS;

// The level's cells and their openings, from the surfaces in the scene, into level_cell_map.
void build_level_cells();

// Builds the hero and every object of the level into the global scene, computing or loading each
// surface's lightmap before its display lists. Needs a current GL context and the texture names.
void build_level();

// The same build, with or without the lightmaps and the surfaces' display lists. Tools and
// tests that need only the geometry skip them; build_level() is build_level_with(true).
void build_level_with(bool lightmaps);

// The level as the rules see it, without a GL call: the hero, props, figures, surfaces and items
// in the scene, with no display list, buffer or lightmap.
void build_level_scene();

// Moves every weapon of weapon_list back to the origin, empties the scene's lists and forgets the
// level's cells. The GL
// objects of the removed objects are not touched (scene_release_gl deletes them first); object
// ids keep counting.
void reset_level();
