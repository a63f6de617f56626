// SPDX-License-Identifier: MIT
#include "game/render/release.h"

#include "game/render/buffers.h"
#include "game/render/gl_entry_points.h"

#include <GL/gl.h>

void release_gl_objects(WorldObject& object) {
    // Lists are deleted one name at a time with range 1; clearing the vector keeps a second
    // release from deleting them again.
    for (uint32_t list : object.display_lists)
        glDeleteLists(list, 1);
    object.display_lists.clear();
    // Buffers exist only while their path is selected; otherwise their names are 0 already.
    if (object.vbo[0] != 0) delete_buffers(object);
    // Setting the name to 0 makes a repeated release skip the texture.
    if (object.lightmap_texture != 0) glDeleteTextures(1, &object.lightmap_texture);
    object.lightmap_texture = 0;
}

void scene_release_gl(Scene& scene) {
    for (Monster& figure : scene.figures)
        release_gl_objects(figure);
    for (Surface& surface : scene.surfaces)
        release_gl_objects(surface);
    for (Item& item : scene.items)
        release_gl_objects(item);
    for (Prop& prop : scene.props)
        release_gl_objects(prop);
    // Names of objects that left the scene during play are deleted here in batches; r = {} empties
    // every list so the next reset does not delete them twice.
    RetiredNames& r = scene.retired;
    for (uint32_t list : r.display_lists)
        glDeleteLists(list, 1);
    if (!r.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(r.textures.size()), r.textures.data());
    if (!r.buffers.empty())
        gl_entry_points.glDeleteBuffersARB(static_cast<GLsizei>(r.buffers.size()),
                                           r.buffers.data());
    r = {};
}
