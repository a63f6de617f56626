// SPDX-License-Identifier: MIT
// Figures for the level: how long building it takes (geometry with its display lists; the full
// build with lightmaps, computed on a first run and read from the cache after), and what one
// game tick costs with the hero walking through it (the collision passes visit every surface).
// Run from the game's working directory under scripts/with-xvfb.sh.
#include "game/clock/game_clock.h"
#include "game/level/level.h"
#include "game/play/movement.h"
#include "game/play/tick.h"
#include "game/render/cells.h"
#include "game/world/scene.h"
#include "platform/help_option.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: level_bench\nPrints the level's build time and the cost of a game tick "
                   "(run in build/run under\nscripts/with-xvfb.sh).\n"))
        return 0;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("level bench");

    constexpr int BUILDS = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < BUILDS; ++i) {
        reset_level();
        build_level_with(false);
    }
    std::printf("build_level without lightmaps: %.2f ms per build (%d builds)\n",
                seconds_since(t0) * 1000 / BUILDS, BUILDS);

    // The cells' openings, worked out from the surfaces at every build.
    constexpr int CELL_MAPS = 200;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < CELL_MAPS; ++i)
        build_level_cells();
    std::printf("build_level_cells: %.3f ms per build (%zu cells, %zu openings, %d builds)\n",
                seconds_since(t0) * 1000 / CELL_MAPS, level_cell_map.cells.size(),
                level_cell_map.portals.size(), CELL_MAPS);

    for (int run = 1; run <= 2; ++run) {
        reset_level();
        t0 = std::chrono::steady_clock::now();
        build_level();
        std::printf("build_level with lightmaps, run %d: %.2f s\n", run, seconds_since(t0));
    }

    // The hero walks up and down the start hall; every tick runs all passes over 200 surfaces.
    start_timers();
    frames_per_second = 60;
    constexpr int TICKS = 20000;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < TICKS; ++i) {
        if (i % 200 == 0) {
            hero.position = {0, 0, 7};
            hero.rotation.y = 0;
        }
        run_game_tick({MOVE_FORWARD});
    }
    const double per_tick = seconds_since(t0) / TICKS;
    std::printf("run_game_tick in the level: %.2f us per tick (%.0f ticks per second)\n",
                per_tick * 1e6, 1.0 / per_tick);
    return 0;
}
