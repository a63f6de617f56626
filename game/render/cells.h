// SPDX-License-Identifier: MIT
// Visibility through the level's cells: the level as boxes (rooms, corridors, tunnels) joined by
// the openings that no wall covers, worked out from the surfaces when the level is built; each
// frame, the cells the camera can see into through the openings in view. Used together with the
// frustum test, only while frustum culling is on.
#pragma once

#include "game/world/surface.h"
#include "game/world/vec3.h"

#include <cstdint>
#include <vector>

// A cell: an axis-aligned box of open space. Boxes may touch or overlap.
struct CellBox {
    const char* name;
    Vec3 low, high;
};

// An opening on one side of a cell's box into a neighbouring cell: a rectangle in the plane
// where coordinate `axis` equals `plane`, spanning [u0, u1] x [v0, v1] on the other two axes (in
// the order x, y, z with `axis` left out). Its rectangle bounds every uncovered part of that side
// shared with the neighbour.
struct Portal {
    int from, to;
    int axis;
    float plane;
    float u0, u1, v0, v1;
};

struct CellMap {
    std::vector<CellBox> cells;
    std::vector<Portal> portals; // grouped by `from`, in cell order
};

// At most this many cells: the cells seen in a frame are one bit each.
constexpr int MAX_CELLS = 32;

// The openings of the cells among the surfaces. A surface covers a side of a cell when it lies
// in that side's plane and faces into the cell; surfaces whose name contains one of `removable`
// (a door that opens) never cover anything. A side's part that touches no other cell is taken to
// be closed: the level is built watertight.
CellMap build_cell_map(const std::vector<CellBox>& cells, const std::vector<Surface>& surfaces,
                       const std::vector<const char*>& removable);

// What a frame sees: a bit per cell reached through the openings, or everything (no cells, the
// eye outside them, or the new culling switched off).
struct CellView {
    bool everything = true;
    uint32_t cells = 0;
};

// The cells seen from `eye` with clip = projection x modelview (column-major): the cells around
// the eye, then every cell behind an opening inside the screen rectangle that the openings on
// the way leave open.
CellView view_cells(const CellMap& map, const Vec3& eye, const float clip[16]);

// True when the box [low, high] may be seen in `view`: it overlaps a cell seen, or no cell at
// all.
bool box_seen(const CellMap& map, const CellView& view, const Vec3& low, const Vec3& high);

// The level's map, built with the level (empty until then: everything is seen), the switch for
// this culling (1: used while frustum_culling is 1; 0: the frustum test alone), and the view of
// the current frame, computed by extract_frustum.
extern CellMap level_cell_map;
extern int32_t cell_culling;
extern CellView frame_cell_view;

// The tests the drawing makes: a surface by the box of its corners; a placed object by a box
// around its position that holds it in any turn and pose.
bool surface_seen(const Surface& surface);
bool object_seen(const WorldObject& object);
