// SPDX-License-Identifier: MIT
// The level's cells: a box of open space for every room, corridor and stretch of tunnel, each
// from the walls, floors and ceilings of the surface table that bound it (x, y, z low, then
// high). Their openings are found from the surfaces themselves (build_cell_map); a box only has
// to hold the space the eye can reach and everything seen from there.
#include "game/level/level.h"

#include "game/render/cells.h"
#include "game/world/scene.h"

const std::vector<CellBox> LEVEL_CELLS = {
    {"start hall", {-10, 0, -10}, {10, 20, 10}},
    {"corridor east of the river", {-30, 0, -10}, {-10, 4, -4}},
    // The first bridge with the river under it, and the tunnel north to z = 10.
    {"river and first bridge", {-36, -1.5f, -10}, {-30, 4, 10}},
    {"corridor west of the river", {-60, 0, -10}, {-36, 4, -4}},
    {"tunnel going east", {-30, -1.5f, 4}, {-11, 4, 10}},
    {"tunnel going north with the steps", {-17, -1.5f, 10}, {-11, 4, 18}},
    {"room with the pillar", {-30, 0, 18}, {0, 4, 40}},
    {"first flight", {0, 0, 26}, {14, 7, 30}},
    {"second flight", {10, 1, 18.5f}, {14, 7, 26}},
    {"third flight", {10, 2, 14.5f}, {28, 7, 18.5f}},
    {"fourth flight and the ledge", {28, 3, -8}, {32, 9, 18.5f}},
    {"lava hall", {20, -1, -26}, {38, 10, -8}},
    {"long hall", {-30, 0, -20}, {20, 4, -14}},
    {"second crossing", {-36, -1.5f, -22}, {-30, 6, -14}},
    {"western rooms", {-60, 0, -20}, {-36, 6, -10}},
};

void build_level_cells() {
    // The wooden door goes when the lever is pulled: its doorway is always an opening.
    level_cell_map = build_cell_map(LEVEL_CELLS, scene.surfaces, {"holztuerzu"});
}
