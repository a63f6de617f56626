// SPDX-License-Identifier: MIT
#include "game/world/world_object.h"

#include <algorithm>
#include <cmath>

// A single counter for every kind of world record, and it only ever goes up.
uint32_t next_object_id = 0;

void world_object_init(WorldObject& object, float x, float y, float z, float rot_x, float rot_y,
                       float rot_z) {
    // The whole record is reset first, so mesh pointers, GL names and strings left from an earlier
    // use are cleared before the new id is assigned.
    object = WorldObject{};
    object.id = next_object_id++;
    object.position = {x, y, z};
    object.rotation = {rot_x, rot_y, rot_z};
    // base_y holds the starting height so later movement can refer back to it.
    object.base_y = y;
}

void world_object_init(WorldObject& object, const Model& model, float x, float y, float z,
                       float rot_x, float rot_y, float rot_z, uint32_t mesh_index,
                       uint16_t mesh_mode) {
    world_object_init(object, x, y, z, rot_x, rot_y, rot_z);
    // load_meshes must run before compute_bounds, which reads the vertex pointers and counts it
    // fills.
    load_meshes(object, model, mesh_index, mesh_mode);
    compute_bounds(object);
}

namespace {

void take_mesh(WorldObject& object, const Mesh& mesh) {
    // Only the first triangle's material index is read, so one material colours the whole mesh.
    const Material& material = mesh.materials[mesh.face_materials[0]];
    object.vertex_counts.push_back(mesh.vertex_count);
    object.index_counts.push_back(mesh.index_count);
    // Only pointers into the constant mesh data are kept; nothing is copied, so that data must
    // outlive the object.
    object.vertices.push_back(mesh.vertices);
    object.normals.push_back(mesh.normals);
    object.texcoords.push_back(mesh.texcoords);
    object.indices.push_back(mesh.indices);
    object.ambient.push_back(material.ambient);
    object.diffuse.push_back(material.diffuse);
    object.specular.push_back(material.specular);
    object.emission.push_back(material.emission);
}

} // namespace

void load_meshes(WorldObject& object, const Model& model, uint32_t mesh_index, uint16_t mesh_mode) {
    object.mesh_mode = mesh_mode;
    // mesh_index is read only here; any other mode takes every mesh of the model in order.
    if (mesh_mode == MESH_SINGLE) {
        const Mesh& mesh = *model.meshes[mesh_index];
        object.mesh_count = 1;
        take_mesh(object, mesh);
        // The object's normal is the first vertex's normal.
        object.normal = {mesh.normals[0], mesh.normals[1], mesh.normals[2]};
        return;
    }
    object.mesh_count = model.mesh_count;
    for (uint32_t i = 0; i < model.mesh_count; ++i)
        take_mesh(object, *model.meshes[i]);
}

void compute_bounds(WorldObject& object) {
    // The box always holds the model origin, so a model lying wholly above it still reaches 0.
    Vec3 lo = {}, hi = {};
    for (uint32_t m = 0; m < object.mesh_count; ++m) {
        const float* v = object.vertices[m];
        for (uint32_t i = 0; i < object.vertex_counts[m]; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], v[3 * i + axis]);
                hi[axis] = std::max(hi[axis], v[3 * i + axis]);
            }
        }
    }
    float radius = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        object.bound_center[axis] = lo[axis] + (hi[axis] - lo[axis]) * 0.5f;
        // Each axis adds both ends of its range; the x range 0..3 gives centre 1.5 and lets 3
        // compete for the radius.
        radius = std::max({radius, std::fabs(lo[axis]), std::fabs(hi[axis])});
    }
    object.bound_radius = radius;
}

void set_name(WorldObject& object, const std::string& name) {
    object.name = name;
}

void set_textures(WorldObject& object, uint32_t plain, uint32_t mipmapped) {
    object.texture = plain;
    object.texture_mipmapped = mipmapped;
}
