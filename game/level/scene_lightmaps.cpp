// SPDX-License-Identifier: MIT
// The GL step of the level build: the objects' display lists, every surface's lightmap before its
// display lists (they bake the lightmap texture and coordinates in), and the vertex buffers.
#include "game/level/scene_build.h"
#include "game/lightmap/lightmap.h"
#include "game/render/buffers.h"
#include "game/render/display_lists.h"
#include "game/render/render_state.h"

namespace {
void build_surface_lightmaps(const GLenum* lights, int count) {
    // The lightmap builder reads at most eight lights.
    GLenum ids[8] = {};
    const int used = count < 8 ? count : 8;
    for (int i = 0; i < used; ++i)
        ids[i] = lights[i];
    LightmapBuilder builder;
    for (Surface& surface : scene.surfaces) {
        // A "licht" surface gets no lightmap, but it still needs its display lists, or it
        // would vanish whenever display lists are switched on.
        if (surface.name.find("licht") == std::string::npos)
            build_lightmap(builder, surface, ids, used, LEVEL_LIGHTMAP_SIZE, LEVEL_TEXELS_PER_UNIT);
        compile_display_lists(surface, false);
    }
}
} // namespace

void scene_build_gl(const GLenum* lights, int count) {
    for (Prop& prop : scene.props)
        give_gl_objects(prop, true);
    for (Monster& figure : scene.figures)
        give_gl_objects(figure, false);
    if (count >= 0) build_surface_lightmaps(lights, count);
    // The buffer layout of a surface follows its lightmap (four buffers instead of three).
    if (render_path == DRAW_BUFFERS)
        for (Surface& surface : scene.surfaces)
            create_buffers(surface);
    for (Item& item : scene.items)
        give_gl_objects(item, false);
}
