// SPDX-License-Identifier: MIT
#include "game/world/surface.h"

#include "game/image/textures.h"

#include <algorithm>

namespace {

// The face's own arrays take the place of the shared mesh data.
void point_at_own_arrays(Surface& surface) {
    if (surface.texcoords.empty()) return; // not built yet: nothing to re-point
    // Only the first texture-coordinate and vertex pointers are replaced; without this a copy
    // would keep pointers into the source's arrays, which vanish when that surface is destroyed,
    // for instance when a vector of surfaces reallocates.
    surface.texcoords[0] = surface.own_texcoords;
    surface.vertices[0] = surface.own_vertices;
    surface.lightmap_texcoords = surface.own_lightmap_texcoords;
}

} // namespace

// The base copy brings the source's pointers along; the arrays are copied and then the pointers
// redirected to this object's own arrays.
Surface::Surface(const Surface& other) : WorldObject(other) {
    scale = other.scale;
    std::copy(std::begin(other.own_texcoords), std::end(other.own_texcoords), own_texcoords);
    std::copy(std::begin(other.own_lightmap_texcoords), std::end(other.own_lightmap_texcoords),
              own_lightmap_texcoords);
    std::copy(std::begin(other.own_vertices), std::end(other.own_vertices), own_vertices);
    face = other.face;
    point_at_own_arrays(*this);
}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    WorldObject::operator=(other);
    scale = other.scale;
    std::copy(std::begin(other.own_texcoords), std::end(other.own_texcoords), own_texcoords);
    std::copy(std::begin(other.own_lightmap_texcoords), std::end(other.own_lightmap_texcoords),
              own_lightmap_texcoords);
    std::copy(std::begin(other.own_vertices), std::end(other.own_vertices), own_vertices);
    face = other.face;
    // Re-pointing must come after the arrays have been copied and after the base assignment, which
    // overwrote the pointers.
    point_at_own_arrays(*this);
    return *this;
}

void surface_init(Surface& surface, const std::string& name, const Model& model, float x, float y,
                  float z, float rot_x, float rot_y, float rot_z, uint32_t face, float sx, float sy,
                  float sz, int32_t tex_id) {
    // With scale 1 across the face, the face then lies exactly on the given coordinate.
    switch (face) {
    // Worked example: a floor asked for at y = 0 gets position y = 1, and its local vertices at y
    // = -1 land at -1 * 1 + 1 = 0 in surface_set_scale.
    case FACE_CEILING:
        y -= 1.0f;
        break;
    case FACE_FLOOR:
        y += 1.0f;
        break;
    case FACE_WALL_NEG_Z:
        z += 1.0f;
        break;
    case FACE_WALL_NEG_X:
        x += 1.0f;
        break;
    case FACE_WALL_POS_Z:
        z -= 1.0f;
        break;
    case FACE_WALL_POS_X:
        x -= 1.0f;
        break;
    default:
        break;
    }
    // Starting from a default surface leaves nothing from an earlier use; its empty texcoords make
    // the re-pointing in the assignment return early.
    surface = Surface{};
    world_object_init(surface, model, x, y, z, rot_x, rot_y, rot_z, face, MESH_SINGLE);
    set_name(surface, name);
    surface.description = "leer";
    surface.scale = {1.0f, 1.0f, 1.0f};
    surface.face = face;

    // The shared mesh is only read: its texture coordinates (4 x 2) and vertices (4 x 3) are
    // copied into the surface, which changes the copies.
    const Mesh& mesh = *model.meshes[face];
    std::copy(mesh.texcoords, mesh.texcoords + 8, surface.own_texcoords);
    std::copy(mesh.vertices, mesh.vertices + 12, surface.own_vertices);
    // Re-pointing here, after the arrays exist, makes drawing use the scaled copies.
    point_at_own_arrays(surface);

    // Scaling works on the arrays in place, so it expects them fresh from the mesh; a second call
    // would scale and offset them again.
    surface_set_scale(surface, sx, sy, sz);
    // tex_id must be a valid index into both texture name tables.
    set_textures(surface, texture_names_plain[tex_id], texture_names_mipmapped[tex_id]);
}

void surface_set_scale(Surface& surface, float sx, float sy, float sz) {
    surface.scale = {sx, sy, sz};
    // Which two scale factors stretch u and v depends on the plane the face lies in.
    float su = sx, sv = sz;
    // Walls facing z stretch u with x and v with y; for sx = 4 and sy = 2, u runs to 4 and v to 2
    // while the wall spans 8 by 4 units.
    if (surface.face == FACE_WALL_NEG_Z || surface.face == FACE_WALL_POS_Z) {
        su = sx;
        sv = sy;
    } else if (surface.face == FACE_WALL_NEG_X || surface.face == FACE_WALL_POS_X) {
        su = sz;
        sv = sy;
    }
    for (int i = 0; i < 4; ++i) {
        surface.own_texcoords[2 * i] *= su;
        surface.own_texcoords[2 * i + 1] *= sv;
        float* v = &surface.own_vertices[3 * i];
        // Scale first, then translate; no rotation is applied to these vertices.
        v[0] = v[0] * sx + surface.position.x;
        v[1] = v[1] * sy + surface.position.y;
        v[2] = v[2] * sz + surface.position.z;
        // corners keeps the finished world-space corners as Vec3.
        surface.corners[i] = {v[0], v[1], v[2]};
    }
}
