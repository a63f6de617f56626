// SPDX-License-Identifier: MIT
// The level's cells against its surfaces and walks, without a GL context: every point of both
// walks is inside the cells (so that culling by cells applies there), and every cell can be
// reached from the start hall through openings.
#include "game/level/level.h"
#include "game/level/level_route.h"
#include "game/render/cells.h"
#include "game/world/scene.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

class LevelCells : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_level();
        build_level_scene();
        build_level_cells();
    }
    void TearDown() override { reset_level(); }
};

TEST_F(LevelCells, EveryPointOfTheWalksSeesThroughTheCells) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const auto* walk : {RIVER_WALK, WEST_WALK}) {
        const size_t points = walk == RIVER_WALK ? std::size(RIVER_WALK) : std::size(WEST_WALK);
        for (size_t i = 0; i < points; ++i) {
            const Vec3 eye{walk[i].x, walk[i].floor_y + 1.8f, walk[i].z};
            EXPECT_FALSE(view_cells(level_cell_map, eye, identity).everything) << walk[i].where;
        }
    }
}

TEST_F(LevelCells, EveryCellIsReachedFromTheStartHall) {
    const int n = static_cast<int>(level_cell_map.cells.size());
    ASSERT_EQ(n, static_cast<int>(LEVEL_CELLS.size()));
    uint32_t reached = 1, before = 0;
    while (reached != before) {
        before = reached;
        for (const Portal& p : level_cell_map.portals)
            if ((reached >> p.from) & 1u) reached |= 1u << p.to;
    }
    for (int c = 0; c < n; ++c)
        EXPECT_TRUE((reached >> c) & 1u) << level_cell_map.cells[c].name;
}

} // namespace
