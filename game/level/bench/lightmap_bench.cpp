// SPDX-License-Identifier: MIT
// The cold bake of the game level's lightmaps (empty cache: every texel computed, scaled,
// uploaded and written), against the same texels computed with the exhaustive shadow test, which
// tries every surface of the level for every texel and light; and the load from the cache.
// Prints figures; needs a display (Xvfb).
//
//   lightmap_bench [work dir]
//
// The exhaustive test takes minutes over the whole level, so it is timed on every 331st texel of
// every lightmap, on all cores, and scaled up to all texels.
#include "game/lightmap/lightmap.h"
#include "game/testing/level/level_lights.h"
#include "game/testing/lightmap/lightmap_reference.h"
#include "game/world/scene.h"
#include "platform/help_option.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const GLenum LIGHTS[5] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4};
constexpr int TEXELS_PER_UNIT = 64;
constexpr int REFERENCE_STEP = 331;
constexpr int BAKES = 3;

bool lit(const Surface& s) {
    return s.name.find("licht") == std::string::npos;
}

// Wall and processor seconds (all threads) of one step.
struct Times {
    double wall = 0, cpu = 0;
};

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the step with standard error (the progress lines) appended to the log.
template <typename Step> Times timed(const char* log, Step step) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (file >= 0) dup2(file, STDERR_FILENO);
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    glFinish();
    Times t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = cpu_seconds() - cpu0;
    std::fflush(stderr);
    if (saved >= 0) dup2(saved, STDERR_FILENO);
    if (file >= 0) close(file);
    if (saved >= 0) close(saved);
    return t;
}

// Every lightmap of the level, as the level build computes or loads them.
void build_all() {
    LightmapBuilder builder;
    for (Surface& s : scene.surfaces)
        if (lit(s)) build_lightmap(builder, s, LIGHTS, 5, 128, TEXELS_PER_UNIT);
}

// A fresh copy of the level's surfaces (no lightmap textures yet) and an empty cache.
void fresh_level(const Scene& level, bool empty_cache) {
    scene = level;
    if (empty_cache) {
        fs::remove_all("data");
        fs::create_directories("data");
    }
}

// The exhaustive test on every REFERENCE_STEP-th texel of every lightmap, the surfaces shared
// out to one thread per core; the number of texels computed.
long long reference_sample(const Scene& level) {
    std::vector<const Surface*> surfaces;
    for (const Surface& s : level.surfaces)
        if (lit(s)) surfaces.push_back(&s);
    std::atomic<size_t> next{0};
    std::atomic<long long> texels{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < surfaces.size();) {
                const TexelGrid g = reference_lightmap_texels(
                    level, *surfaces[i], LEVEL_LIGHTS, LEVEL_LIGHT_COUNT, LEVEL_GLOBAL_AMBIENT,
                    TEXELS_PER_UNIT, REFERENCE_STEP);
                texels += (1LL * g.width * g.height + REFERENCE_STEP - 1) / REFERENCE_STEP;
            }
        });
    for (std::thread& t : pool)
        t.join();
    return texels;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: lightmap_bench [work dir]\nPrints the cold bake of the level's "
                   "lightmaps against the exhaustive shadow test\n(under scripts/with-xvfb.sh).\n"))
        return 0;
    const fs::path work =
        argc > 1 ? fs::path(argv[1])
                 : fs::temp_directory_path() / ("lightmap_bench_" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path log = fs::absolute(work / "progress.log");
    fs::remove(log);
    fs::current_path(work);

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("lightmap bench");
    set_level_gl_lights();
    const char* log_path = log.c_str();

    const Scene level = level_surfaces_scene();
    long long texels = 0;
    size_t lightmaps = 0;
    for (const Surface& s : level.surfaces) {
        if (!lit(s)) continue;
        const LightmapFrame f = lightmap_frame(s);
        texels += 1LL * lightmap_extent(f.a, f.b, TEXELS_PER_UNIT) *
                  lightmap_extent(f.a, f.c, TEXELS_PER_UNIT);
        ++lightmaps;
    }
    std::printf("the game's level: %zu surfaces, %zu lightmaps, %.1f million texels at %d per "
                "unit, %u cores\n",
                level.surfaces.size(), lightmaps, double(texels) / 1e6, TEXELS_PER_UNIT,
                std::thread::hardware_concurrency());

    std::vector<Times> bakes;
    for (int i = 0; i < BAKES; ++i) {
        fresh_level(level, true);
        bakes.push_back(timed(log_path, build_all));
    }
    std::sort(bakes.begin(), bakes.end(),
              [](const Times& a, const Times& b) { return a.wall < b.wall; });
    const Times bake = bakes[BAKES / 2];
    std::printf("  cold bake (empty cache), median of %d: %7.3f s  (%.1f ns per texel; "
                "processor %.3f s)\n",
                BAKES, bake.wall, bake.wall * 1e9 / double(texels), bake.cpu);

    long long sampled = 0;
    const Times sample = timed(log_path, [&] { sampled = reference_sample(level); });
    const double scale = double(texels) / double(sampled);
    const double exhaustive = sample.wall * scale;
    std::printf("  exhaustive shadow test, texels only:  %7.3f s  (%.1f ns per texel; processor "
                "%.3f s; timed on one texel in %d, %.2f million, in %.3f s)\n",
                exhaustive, exhaustive * 1e9 / double(texels), sample.cpu * scale, REFERENCE_STEP,
                double(sampled) / 1e6, sample.wall);
    std::printf("  exhaustive texels / cold bake:       %7.1f x  (processor %.1f x)\n",
                exhaustive / bake.wall, sample.cpu * scale / bake.cpu);

    fresh_level(level, false);
    const Times cached = timed(log_path, build_all);
    std::printf("  load all lightmaps from the cache:   %7.3f s  (%.2f ms per lightmap)\n",
                cached.wall, cached.wall * 1e3 / double(lightmaps));
    std::printf("progress lines: %s\n", log.c_str());
    return 0;
}
