// SPDX-License-Identifier: MIT
#include "game/render/display_lists.h"

#include "game/render/buffers.h"
#include "game/render/draw_paths.h"
#include "game/render/render_state.h"

#include <GL/gl.h>

// Each list records the texture environment, optionally a material, and the geometry of one mesh,
// so list k in object.display_lists belongs to mesh k, the index that draw_mesh and
// draw_display_lists rely on.
void compile_display_lists(WorldObject& object, bool materials_in_first_only) {
    for (uint32_t i = 0; i < object.mesh_count; ++i) {
        const GLuint list = glGenLists(1);
        object.display_lists.push_back(list);
        glNewList(list, GL_COMPILE);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (!materials_in_first_only || i == 0) set_material(object, i);
        if (object.lightmap_texture != 0) {
            // The base texture stays outside the list and is bound by whoever calls it.
            draw_lightmapped_immediate(object, i);
        } else {
            draw_mesh(object, i, DRAW_IMMEDIATE);
        }
        glEndList();
    }
}

void give_gl_objects(WorldObject& object, bool materials_in_first_only) {
    compile_display_lists(object, materials_in_first_only);
    // Buffers are made only for the buffer path; an object given none keeps vbo names of 0, which
    // array_source answers with the client arrays.
    if (render_path == DRAW_BUFFERS) create_buffers(object);
}
