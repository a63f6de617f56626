#include "game/render/release.h"

#include "game/render/buffers.h"
#include "game/render/render_state.h"

#include <GL/gl.h>

void scene_retire(const WorldObject& object) {
    scene.retired.push_back({object, render_path == DRAW_BUFFERS});
}

void release_gl_objects(WorldObject& object, bool buffers_live) {
    for (uint32_t list : object.display_lists)
        glDeleteLists(list, 1);
    object.display_lists.clear();
    if (buffers_live) delete_buffers(object);
    for (uint32_t& name : object.vbo)
        name = 0;
    if (object.lightmap_texture != 0) glDeleteTextures(1, &object.lightmap_texture);
    object.lightmap_texture = 0;
}

void scene_release_gl(Scene& scene) {
    // Buffers exist only while their path is selected; otherwise they were deleted already.
    const bool live = render_path == DRAW_BUFFERS;
    for (Monster& figure : scene.figures)
        release_gl_objects(figure, live);
    for (Surface& surface : scene.surfaces)
        release_gl_objects(surface, live);
    for (Item& item : scene.items)
        release_gl_objects(item, live);
    for (Prop& prop : scene.props)
        release_gl_objects(prop, live);
    for (RetiredObject& r : scene.retired)
        release_gl_objects(r.object, r.buffers_live);
    scene.retired.clear();
}
