// SPDX-License-Identifier: MIT
#include "game/render/draw_paths.h"

#include "game/image/textures.h"
#include "game/render/gl_entry_points.h"
#include "game/render/render_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

float modelview_matrix[16] = {};

// Display lists take precedence over render_path, the same test draw_with_path makes first, so
// figure parts and transparent props drawn mesh by mesh follow the path whole objects take.
int draw_mode() {
    return use_display_lists == 1 ? DRAW_DISPLAY_LISTS : render_path;
}

void set_material(const WorldObject& object, uint32_t mesh) {
    glMaterialfv(GL_FRONT, GL_AMBIENT, object.ambient[mesh]);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, object.diffuse[mesh]);
    glMaterialfv(GL_FRONT, GL_SPECULAR, object.specular[mesh]);
    glMaterialfv(GL_FRONT, GL_EMISSION, object.emission[mesh]);
}

namespace {

// The pointer argument for an array that lives in buffer `name`: bind it and pass an offset of
// 0. An object that never got buffers (name 0) draws from its client arrays instead, which gives
// the same picture rather than reading through a null pointer.
const void* array_source(uint32_t name, const void* client) {
    // Binding even name 0 matters: it clears any buffer left bound earlier, so a client pointer
    // returned here is read as an address, not an offset.
    gl_entry_points.glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
    return name != 0 ? nullptr : client;
}

// Texture coordinate and normal go first because glVertex3f emits the vertex with the attributes
// current at that moment.
void emit_vertex(const WorldObject& object, uint32_t mesh, uint32_t vertex) {
    // Two floats per texture coordinate and three per normal and position: vertex 5 reads
    // texcoords[10..11] and vertices[15..17].
    const float* t = object.texcoords[mesh] + 2 * vertex;
    const float* n = object.normals[mesh] + 3 * vertex;
    const float* v = object.vertices[mesh] + 3 * vertex;
    glTexCoord2f(t[0], t[1]);
    glNormal3f(n[0], n[1], n[2]);
    glVertex3f(v[0], v[1], v[2]);
}

// Each three consecutive indices make one triangle; the caller owns glBegin and glEnd, so
// draw_immediate can send all meshes in one pair.
void emit_triangles(const WorldObject& object, uint32_t mesh) {
    const uint32_t* indices = object.indices[mesh];
    for (uint32_t k = 0; k < object.index_counts[mesh]; ++k)
        emit_vertex(object, mesh, indices[k]);
}

// Client-array pointers are offsets while a buffer is bound, so the client-array path makes
// sure none is, whatever the buffer path drew last.
void unbind_array_buffer() {
    gl_entry_points.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

void bind_object_texture(const WorldObject& object) {
    bind_surface_texture(object.texture, object.texture_mipmapped);
}

} // namespace

void draw_lightmapped_immediate(const WorldObject& object, uint32_t mesh) {
    gl_entry_points.glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    // With unit 0 replacing the lit colour and unit 1 multiplying by the lightmap, the result is
    // base texel times lightmap texel, unaffected by lights or material.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl_entry_points.glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, object.lightmap_texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_TRIANGLES);
    const uint32_t* indices = object.indices[mesh];
    for (uint32_t k = 0; k < object.index_counts[mesh]; ++k) {
        const uint32_t i = indices[k];
        const float* t = object.texcoords[mesh] + 2 * i;
        // lightmap_texcoords is one array, not one per mesh, read with the same vertex index as
        // this mesh's own arrays.
        const float* l = object.lightmap_texcoords + 2 * i;
        const float* n = object.normals[mesh] + 3 * i;
        const float* v = object.vertices[mesh] + 3 * i;
        gl_entry_points.glMultiTexCoord2f(GL_TEXTURE0, t[0], t[1]);
        gl_entry_points.glMultiTexCoord2f(GL_TEXTURE1, l[0], l[1]);
        glNormal3f(n[0], n[1], n[2]);
        glVertex3f(v[0], v[1], v[2]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    gl_entry_points.glActiveTexture(GL_TEXTURE0);
}

// Vertex-array mode unbinds any buffer first so the pointers draw_mesh sets are addresses; buffer
// mode leaves that to array_source, which binds before each array.
void enable_mesh_arrays(int mode) {
    if (mode == DRAW_VERTEX_ARRAYS) {
        unbind_array_buffer();
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
    } else if (mode == DRAW_BUFFERS) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void disable_mesh_arrays(int mode) {
    if (mode != DRAW_VERTEX_ARRAYS && mode != DRAW_BUFFERS) return;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void draw_mesh(const WorldObject& object, uint32_t mesh, int mode) {
    const GLsizei count = static_cast<GLsizei>(object.index_counts[mesh]);
    switch (mode) {
    case DRAW_VERTEX_ARRAYS:
        glTexCoordPointer(2, GL_FLOAT, 0, object.texcoords[mesh]);
        glNormalPointer(GL_FLOAT, 0, object.normals[mesh]);
        glVertexPointer(3, GL_FLOAT, 0, object.vertices[mesh]);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, object.indices[mesh]);
        break;
    case DRAW_IMMEDIATE:
        glBegin(GL_TRIANGLES);
        emit_triangles(object, mesh);
        glEnd();
        break;
    case DRAW_BUFFERS:
        // Buffers are three per mesh: vbo[3m] positions, vbo[3m+1] normals, vbo[3m+2] texture
        // coordinates, so mesh 2 uses vbo[6..8]. The last binding outlives the draw, hence the
        // unbinding in the client-array path.
        glVertexPointer(3, GL_FLOAT, 0, array_source(object.vbo[3 * mesh], object.vertices[mesh]));
        glNormalPointer(GL_FLOAT, 0, array_source(object.vbo[3 * mesh + 1], object.normals[mesh]));
        glTexCoordPointer(2, GL_FLOAT, 0,
                          array_source(object.vbo[3 * mesh + 2], object.texcoords[mesh]));
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, object.indices[mesh]);
        break;
    case DRAW_DISPLAY_LISTS:
        // A mesh without a compiled list draws nothing; the list sets its own texture environment
        // and material but not the base texture.
        if (mesh < object.display_lists.size()) glCallList(object.display_lists[mesh]);
        break;
    default:
        break;
    }
}

namespace {

// Paths 0 and 2 share everything but where the arrays come from.
void draw_arrays_or_buffers(const WorldObject& object, bool buffers) {
    if (!buffers) unbind_array_buffer();
    bind_object_texture(object);
    // Lightmapped objects draw mesh 0 only, with vbo[3] holding the lightmap coordinates, the slot
    // draw_mesh would give a second mesh's positions.
    if (object.lightmap_texture != 0) {
        auto source = [&](int slot, const void* client) {
            return buffers ? array_source(object.vbo[slot], client) : client;
        };
        set_material(object, 0);
        gl_entry_points.glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // glClientActiveTexture picks the unit whose texture-coordinate array the next pointer and
        // enable act on, apart from glActiveTexture, which picks the unit for texture state.
        gl_entry_points.glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, source(2, object.texcoords[0]));
        gl_entry_points.glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, object.lightmap_texture);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl_entry_points.glClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, source(3, object.lightmap_texcoords));
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glNormalPointer(GL_FLOAT, 0, source(1, object.normals[0]));
        glVertexPointer(3, GL_FLOAT, 0, source(0, object.vertices[0]));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(object.index_counts[0]), GL_UNSIGNED_INT,
                       object.indices[0]);
        // Client unit 1 is still selected, so this disables the lightmap coordinates; the shared
        // disables at the end then reach unit 0's array after the switch back.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
        gl_entry_points.glActiveTexture(GL_TEXTURE0);
        gl_entry_points.glClientActiveTexture(GL_TEXTURE0);
    } else {
        // Without a lightmap the texture is multiplied by the lit colour, and each mesh gets its
        // own material under the one object texture.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        for (uint32_t i = 0; i < object.mesh_count; ++i) {
            set_material(object, i);
            draw_mesh(object, i, buffers ? DRAW_BUFFERS : DRAW_VERTEX_ARRAYS);
        }
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void draw_vertex_arrays(const WorldObject& object) {
    draw_arrays_or_buffers(object, false);
}

void draw_buffers(const WorldObject& object) {
    draw_arrays_or_buffers(object, true);
}

void draw_immediate(const WorldObject& object) {
    bind_object_texture(object);
    if (object.lightmap_texture == 0) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBegin(GL_TRIANGLES);
        for (uint32_t i = 0; i < object.mesh_count; ++i) {
            // glMaterialfv is allowed between glBegin and glEnd, so each mesh's material changes
            // inside the single triangle batch.
            set_material(object, i);
            emit_triangles(object, i);
        }
        glEnd();
        return;
    }
    set_material(object, 0);
    // LIGHTMAPS_PURE shows the lightmap alone on unit 0, LIGHTMAPS_OFF the base texture as for
    // objects without a lightmap but mesh 0 only, any other mode both units.
    if (lightmap_mode == LIGHTMAPS_PURE) {
        // This replaces the base texture bound above on unit 0; the next object rebinds its own
        // through bind_object_texture.
        glBindTexture(GL_TEXTURE_2D, object.lightmap_texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_TRIANGLES);
        const uint32_t* indices = object.indices[0];
        for (uint32_t k = 0; k < object.index_counts[0]; ++k) {
            const uint32_t i = indices[k];
            const float* l = object.lightmap_texcoords + 2 * i;
            const float* n = object.normals[0] + 3 * i;
            const float* v = object.vertices[0] + 3 * i;
            glTexCoord2f(l[0], l[1]);
            glNormal3f(n[0], n[1], n[2]);
            glVertex3f(v[0], v[1], v[2]);
        }
        glEnd();
    } else if (lightmap_mode == LIGHTMAPS_OFF) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBegin(GL_TRIANGLES);
        emit_triangles(object, 0);
        glEnd();
    } else {
        draw_lightmapped_immediate(object, 0);
    }
}

void draw_display_lists(const WorldObject& object) {
    // The base texture is bound once here since the lists leave it out; the second bound skips
    // meshes whose lists were never compiled.
    bind_object_texture(object);
    for (uint32_t i = 0; i < object.mesh_count && i < object.display_lists.size(); ++i)
        glCallList(object.display_lists[i]);
}

void draw_with_path(const WorldObject& object) {
    // The display-list switch overrides render_path entirely; unknown path values draw nothing.
    if (use_display_lists == 1) {
        draw_display_lists(object);
        return;
    }
    switch (render_path) {
    case DRAW_VERTEX_ARRAYS:
        draw_vertex_arrays(object);
        break;
    case DRAW_IMMEDIATE:
        draw_immediate(object);
        break;
    case DRAW_BUFFERS:
        draw_buffers(object);
        break;
    default:
        break;
    }
}
