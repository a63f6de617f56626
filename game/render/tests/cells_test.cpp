// SPDX-License-Identifier: MIT
// The cells' openings found among the surfaces, and the cells seen through them, on small rooms
// of room-cube faces, without a GL context.
#include "game/render/cells.h"
#include "game/world/models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three rooms in a row along x, 10 wide and 4 high: a, b, c.
const std::vector<CellBox> ROOMS = {
    {"a", {0, 0, 0}, {10, 4, 10}}, {"b", {10, 0, 0}, {20, 4, 10}}, {"c", {20, 0, 0}, {30, 4, 10}}};

Surface face(const std::string& name, float x, float y, float z, uint32_t face_index, float sx,
             float sy, float sz) {
    Surface s;
    surface_init(s, name, raumwuerfel, x, y, z, 0, 0, 0, face_index, sx, sy, sz, -1);
    return s;
}

// The wall at plane x between two rooms, from both sides, with a doorway z0..z1 left open.
void wall_with_doorway(std::vector<Surface>& out, float x, float z0, float z1) {
    for (uint32_t f : {FACE_WALL_NEG_X, FACE_WALL_POS_X}) {
        out.push_back(face("wand", x, 2, z0 / 2, f, 1, 2, z0 / 2));
        out.push_back(face("wand", x, 2, (z1 + 10) / 2, f, 1, 2, (10 - z1) / 2));
    }
}

std::vector<const Portal*> portals_between(const CellMap& map, int from, int to) {
    std::vector<const Portal*> found;
    for (const Portal& p : map.portals)
        if (p.from == from && p.to == to) found.push_back(&p);
    return found;
}

TEST(CellMap, ADoorwayIsTheOnlyOpeningAndAClosedWallHasNone) {
    std::vector<Surface> surfaces;
    wall_with_doorway(surfaces, 10, 4, 6);
    // b and c: a wall without a doorway.
    for (uint32_t f : {FACE_WALL_NEG_X, FACE_WALL_POS_X})
        surfaces.push_back(face("wand", 20, 2, 5, f, 1, 2, 5));
    const CellMap map = build_cell_map(ROOMS, surfaces, {});
    for (int from : {0, 1}) {
        const auto doorway = portals_between(map, from, 1 - from);
        ASSERT_EQ(doorway.size(), 1u) << "from " << from;
        const Portal& p = *doorway[0];
        EXPECT_EQ(p.axis, 0);
        EXPECT_FLOAT_EQ(p.plane, 10);
        // u is y, v is z.
        EXPECT_FLOAT_EQ(p.u0, 0);
        EXPECT_FLOAT_EQ(p.u1, 4);
        EXPECT_FLOAT_EQ(p.v0, 4);
        EXPECT_FLOAT_EQ(p.v1, 6);
    }
    EXPECT_TRUE(portals_between(map, 1, 2).empty());
    EXPECT_TRUE(portals_between(map, 2, 1).empty());
    EXPECT_TRUE(portals_between(map, 0, 2).empty());
}

TEST(CellMap, WallsCoverOnlyFromTheirFrontAndRemovableOnesNever) {
    // A door facing a (towards -x) and nothing on b's side: from b one looks through its back.
    std::vector<Surface> surfaces = {face("wand_holztuerzu", 10, 2, 5, FACE_WALL_POS_X, 1, 2, 5)};
    const CellMap fixed = build_cell_map(ROOMS, surfaces, {});
    EXPECT_TRUE(portals_between(fixed, 0, 1).empty());
    EXPECT_EQ(portals_between(fixed, 1, 0).size(), 1u);
    const CellMap opening = build_cell_map(ROOMS, surfaces, {"holztuerzu"});
    EXPECT_EQ(portals_between(opening, 0, 1).size(), 1u);
}

// clip = projection x modelview for an eye at `eye` looking along +x (90 degrees wide, square,
// near 0.1, far 100).
void looking_along_x(const Vec3& eye, float clip[16]) {
    const float n = 0.1f, f = 100;
    float p[16] = {};
    p[0] = 1;
    p[5] = 1;
    p[10] = (f + n) / (n - f);
    p[11] = -1;
    p[14] = 2 * f * n / (n - f);
    // World x turns to view -z, y stays, z turns to view x.
    float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    m[12] = -eye.z;
    m[13] = -eye.y;
    m[14] = eye.x;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            clip[4 * c + r] = 0;
            for (int k = 0; k < 4; ++k)
                clip[4 * c + r] += m[4 * c + k] * p[4 * k + r];
        }
}

TEST(CellView, OnlyCellsBehindOpeningsInSightAreSeen) {
    struct Case {
        const char* what;
        float second_doorway_z0, second_doorway_z1;
        Vec3 eye;
        bool everything;
        uint32_t cells;
    };
    const Case cases[] = {
        // Through a's doorway (z 4..6) the eye at z 5 sees b at z 2.9..7.1 only.
        {"b's doorway out of sight", 0, 1, {1, 2, 5}, false, 0b011},
        {"b's doorway in line", 4, 6, {1, 2, 5}, false, 0b111},
        // Standing in b's doorway to a: both cells are around the eye.
        {"in the doorway, b's far doorway ahead", 0, 1, {10, 2, 5}, false, 0b111},
        {"outside every cell", 0, 1, {5, 2, -5}, true, 0},
        {"half in a wall's thickness at the edge of the cells", 0, 1, {5, 2, 0.1f}, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<Surface> surfaces;
        wall_with_doorway(surfaces, 10, 4, 6);
        wall_with_doorway(surfaces, 20, c.second_doorway_z0, c.second_doorway_z1);
        const CellMap map = build_cell_map(ROOMS, surfaces, {});
        float clip[16];
        looking_along_x(c.eye, clip);
        const CellView view = view_cells(map, c.eye, clip);
        EXPECT_EQ(view.everything, c.everything) << c.what;
        if (!c.everything) {
            EXPECT_EQ(view.cells, c.cells) << c.what;
        }
    }
}

TEST(CellView, LookingAwayFromTheDoorwaySeesOnlyTheOwnCell) {
    std::vector<Surface> surfaces;
    wall_with_doorway(surfaces, 10, 4, 6);
    wall_with_doorway(surfaces, 20, 4, 6);
    const CellMap map = build_cell_map(ROOMS, surfaces, {});
    // Looking along +x from b's far end towards c sees c but not a behind the eye.
    float clip[16];
    looking_along_x({11, 2, 5}, clip);
    EXPECT_EQ(view_cells(map, {11, 2, 5}, clip).cells, 0b110u);
}

TEST(CellView, ABoxIsSeenWhenItTouchesASeenCellOrNoCell) {
    CellMap map;
    map.cells = ROOMS;
    CellView view;
    view.everything = false;
    view.cells = 0b001;
    EXPECT_TRUE(box_seen(map, view, {9, 0, 4}, {11, 1, 5}));   // across a and b
    EXPECT_FALSE(box_seen(map, view, {12, 0, 4}, {13, 1, 5})); // in b only
    EXPECT_TRUE(box_seen(map, view, {40, 0, 4}, {41, 1, 5}));  // in no cell
    view.everything = true;
    EXPECT_TRUE(box_seen(map, view, {12, 0, 4}, {13, 1, 5}));
}

} // namespace
