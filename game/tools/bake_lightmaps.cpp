// SPDX-License-Identifier: MIT
// Bakes the level's lightmaps at build time, without a GL context: the same files the game
// writes when it computes them, from the lights its start-up sets (identity model-view) and
// OpenGL's default global ambient, which the game keeps.
//
//   dh_bake_lightmaps OUT_DIR     writes OUT_DIR/lm_<surface name>.tga for every lit surface
#include "game/image/tga.h"
#include "game/level/level.h"
#include "game/level/scene_build.h"
#include "game/lightmap/lightmap.h"
#include "game/render/render_start_up.h"
#include "game/world/models.h"
#include "game/world/scene.h"
#include "game/world/surface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: dh_bake_lightmaps OUT_DIR\n");
        return argc == 2 ? 0 : 1;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    Scene level;
    for (const SurfaceRow& row : LEVEL_SURFACES) {
        Surface s;
        surface_init(s, row.name, raumwuerfel, row.x, row.y, row.z, 0, 0, 0, row.face, row.sx,
                     row.sy, row.sz, row.texture);
        level.surfaces.push_back(s);
    }
    LightRecord records[LIGHT_COUNT];
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const LightSetting& l = light_table[i];
        LightRecord& r = records[i];
        r.position = {l.position[0], l.position[1], l.position[2]};
        std::copy(l.ambient, l.ambient + 3, r.ambient);
        std::copy(l.diffuse, l.diffuse + 3, r.diffuse);
        r.constant = 1.0f;
        r.linear = 0.1f;
        r.quadratic = l.quadratic_attenuation;
    }
    const float ambient[3] = {0.2f, 0.2f, 0.2f};

    int written = 0;
    for (const Surface& surface : level.surfaces) {
        if (surface.name.find("licht") != std::string::npos) continue;
        std::vector<uint8_t> picture =
            lightmap_picture(level, surface, records, LIGHT_COUNT, ambient, LEVEL_TEXELS_PER_UNIT,
                             LEVEL_LIGHTMAP_SIZE, {});
        TgaPicture tga;
        tga.width = static_cast<int16_t>(LEVEL_LIGHTMAP_SIZE);
        tga.height = static_cast<int16_t>(LEVEL_LIGHTMAP_SIZE);
        tga.pixels = picture.data();
        const std::string path = out + "/lm_" + surface.name + ".tga";
        if (!write_tga(path, tga)) {
            std::fprintf(stderr, "dh_bake_lightmaps: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("dh_bake_lightmaps: %d lightmaps in %s\n", written, out.c_str());
    return 0;
}
