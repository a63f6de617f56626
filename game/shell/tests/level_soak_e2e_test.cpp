// SPDX-License-Identifier: MIT
// Restarting the level again and again must not carry the old levels' GL objects along: a
// hundred rebuilds, each reading the 200 lightmaps from the warmed cache, leave the process's
// memory where the first one left it.
#include "game/shell/game_flow.h"
#include "game/world/scene.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

double resident_megabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

TEST(LevelSoak, HundredRestartsKeepTheMemoryOfOne) {
    int argc = 1;
    char name[] = "level_soak_e2e_test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("soak");
    // The lightmap cache the end-to-end tests start from.
    ASSERT_EQ(chdir(DH_BUILD_DIR "/tests/warm_run"), 0);

    rebuild_level();
    ASSERT_EQ(scene.surfaces.size(), 200u);
    ASSERT_NE(scene.surfaces[0].lightmap_texture, 0u);
    const double first = resident_megabytes();
    for (int i = 1; i < 100; ++i)
        rebuild_level();
    glFinish();
    const double last = resident_megabytes();
    EXPECT_EQ(scene.surfaces.size(), 200u);
    // One level's lightmaps alone take about 13 MB.
    EXPECT_LT(last - first, 4.0) << "after 1 build " << first << " MB, after 100 " << last << " MB";
    std::cout << "resident memory after 1 build " << first << " MB, after 100 " << last << " MB\n";
}

} // namespace
