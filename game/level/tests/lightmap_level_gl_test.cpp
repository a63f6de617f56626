// SPDX-License-Identifier: MIT
// The cache files of the game's level as build_lightmap writes them, byte for byte against the
// files the plain computation gives: every texel's shadow test walking every surface of the
// level, the floats scaled by gluScaleImage and written by write_tga.
#include "game/image/tga.h"
#include "game/lightmap/lightmap.h"
#include "game/lightmap/lightmap_cache.h"
#include "game/testing/level/level_lights.h"
#include "game/testing/lightmap/lightmap_reference.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const GLenum LIGHTS[5] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4};
constexpr int SIZE = 128;

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool lit(const Surface& s) {
    return s.name.find("licht") == std::string::npos;
}

class LevelLightmaps : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-xvfb.sh";
        int argc = 1;
        char name[] = "lightmap_level_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(64, 64);
        glutCreateWindow("level lightmaps");
    }
    void SetUp() override {
        start_dir_ = fs::current_path();
        dir_ = testing::TempDir() + "lightmap_level_" + std::to_string(getpid());
        fs::create_directories(dir_ + "/data");
        fs::current_path(dir_);
        set_level_gl_lights();
        scene = level_surfaces_scene();
    }
    void TearDown() override {
        fs::current_path(start_dir_);
        fs::remove_all(dir_);
        scene = Scene{};
    }

    // The plain texels of the surfaces, on every core (the walk over every surface is slow).
    static std::vector<TexelGrid> reference_grids(const std::vector<Surface*>& surfaces,
                                                  int texels_per_unit) {
        std::vector<TexelGrid> grids(surfaces.size());
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next.fetch_add(1)) < surfaces.size();)
                    grids[i] = reference_lightmap_texels(scene, *surfaces[i], LEVEL_LIGHTS,
                                                         LEVEL_LIGHT_COUNT, LEVEL_GLOBAL_AMBIENT,
                                                         texels_per_unit);
            });
        for (std::thread& t : pool)
            t.join();
        return grids;
    }

    // The cache file of a grid as the plain computation writes it: channels below 0 taken as 0,
    // the floats scaled to SIZE x SIZE bytes by gluScaleImage, written by write_tga.
    static std::vector<uint8_t> reference_file(TexelGrid grid) {
        for (float& v : grid.rgb)
            v = std::max(v, 0.0f);
        std::vector<uint8_t> scaled(SIZE * SIZE * 3);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluScaleImage(GL_RGB, grid.width, grid.height, GL_FLOAT, grid.rgb.data(), SIZE, SIZE,
                      GL_UNSIGNED_BYTE, scaled.data());
        glPopClientAttrib();
        TgaPicture picture;
        picture.width = SIZE;
        picture.height = SIZE;
        picture.pixels = scaled.data();
        EXPECT_TRUE(write_tga("reference.tga", picture));
        return file_bytes("reference.tga");
    }

    // Bakes the surfaces into data/ and compares every cache file with the plain one.
    void expect_files_as_plain(const std::vector<Surface*>& surfaces, int texels_per_unit) {
        testing::internal::CaptureStderr();
        LightmapBuilder builder;
        for (Surface* s : surfaces)
            build_lightmap(builder, *s, LIGHTS, 5, SIZE, texels_per_unit);
        testing::internal::GetCapturedStderr();
        const std::vector<TexelGrid> grids = reference_grids(surfaces, texels_per_unit);
        int shadowed = 0;
        for (size_t i = 0; i < surfaces.size(); ++i) {
            const std::string path = lightmap_cache_path(surfaces[i]->name);
            const std::vector<uint8_t> baked = file_bytes(path);
            ASSERT_EQ(baked.size(), 18u + SIZE * SIZE * 3) << path;
            EXPECT_TRUE(baked == reference_file(grids[i])) << path;
            // Texels at the global ambient alone are dark for every light that faces them.
            for (size_t k = 0; k < grids[i].rgb.size(); k += 3)
                shadowed += grids[i].rgb[k] == LEVEL_GLOBAL_AMBIENT[0] ? 1 : 0;
        }
        // The comparison means something only where the level casts shadows.
        EXPECT_GT(shadowed, 0);
    }

    fs::path start_dir_;
    std::string dir_;
};

// Every lightmap of the level, at a thirty-second of the game's density so that the plain walk
// stays affordable (also under the sanitizers): the patches of texels that share a list of
// shadow casters then span whole rooms, and most texels have several casters to try.
TEST_F(LevelLightmaps, EveryCacheFileAtLowDensityIsThePlainOne) {
    std::vector<Surface*> surfaces;
    for (Surface& s : scene.surfaces)
        if (lit(s)) surfaces.push_back(&s);
    ASSERT_EQ(surfaces.size(), 200u);
    expect_files_as_plain(surfaces, 2);
}

// At the game's density, surfaces crossed by the edges of shadows: the bridge's deck and side
// and a wall of the river tunnel.
TEST_F(LevelLightmaps, CacheFilesWithShadowEdgesAtTheGamesDensityAreThePlainOnes) {
    std::vector<Surface*> surfaces;
    for (const char* name : {"brueckeboden1", "brueckewand3", "flusswand19"}) {
        const auto it = std::find_if(scene.surfaces.begin(), scene.surfaces.end(),
                                     [&](const Surface& s) { return s.name == name; });
        ASSERT_NE(it, scene.surfaces.end()) << name;
        surfaces.push_back(&*it);
    }
    expect_files_as_plain(surfaces, 64);
}

} // namespace
