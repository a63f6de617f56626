// SPDX-License-Identifier: MIT
// The room cube: six inward-facing quads, one mesh per face. Every wall, floor and ceiling of the
// level is one of these faces, scaled and moved into place.
#include "game/world/models.h"

namespace {

// Two triangles per quad, (0,2,1) and (0,3,2), sharing the diagonal from vertex 0 to vertex 2; for
// the ceiling, (v2-v0) x (v1-v0) = (-2,0,-2) x (0,0,-2) = (0,-4,0), the same way as its normal, so
// the winding matches the inward normals.
const uint32_t QUAD_INDICES[6] = {0, 2, 1, 0, 3, 2};
// Both triangles use material 0, the only entry of FACE_MATERIAL.
const uint8_t QUAD_FACE_MATERIALS[2] = {0, 0};

// All six faces share this one material; a surface's look comes from the texture set in
// surface_init.
const Material FACE_MATERIAL[1] = {{
    {0.878f, 0.878f, 0.878f, 1.0f},
    {0.878f, 0.878f, 0.878f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0, 0, 0, 0, 0, 0},
    {"", "", "", "", "", ""},
}};

// clang-format off
const float CEILING_V[12] = {1, 1, 1,   1, 1, -1,   -1, 1, -1,   -1, 1, 1};
// Every normal points into the cube (the ceiling's down, the floor's up), so the faces are seen
// from inside.
const float CEILING_N[12] = {0, -1, 0,  0, -1, 0,   0, -1, 0,    0, -1, 0};
// Texture coordinates span 0 to 1 here; surface_set_scale multiplies copies of them per surface.
const float CEILING_T[8] = {1, 0,  1, 1,  0, 1,  0, 0};

const float FLOOR_V[12] = {1, -1, 1,  -1, -1, 1,  -1, -1, -1,  1, -1, -1};
const float FLOOR_N[12] = {0, 1, 0,   0, 1, 0,    0, 1, 0,     0, 1, 0};
const float FLOOR_T[8] = {1, 0,  0, 0,  0, 1,  1, 1};

const float NEG_Z_V[12] = {1, 1, -1,  1, -1, -1,  -1, -1, -1,  -1, 1, -1};
const float NEG_Z_N[12] = {0, 0, 1,   0, 0, 1,    0, 0, 1,     0, 0, 1};
const float NEG_Z_T[8] = {1, 1,  1, 0,  0, 0,  0, 1};

const float NEG_X_V[12] = {-1, 1, 1,  -1, 1, -1,  -1, -1, -1,  -1, -1, 1};
const float NEG_X_N[12] = {1, 0, 0,   1, 0, 0,    1, 0, 0,     1, 0, 0};
const float NEG_X_T[8] = {0, 1,  1, 1,  1, 0,  0, 0};

const float POS_Z_V[12] = {1, 1, 1,   -1, 1, 1,   -1, -1, 1,   1, -1, 1};
const float POS_Z_N[12] = {0, 0, -1,  0, 0, -1,   0, 0, -1,    0, 0, -1};
const float POS_Z_T[8] = {1, 1,  0, 1,  0, 0,  1, 0};

const float POS_X_V[12] = {1, 1, 1,   1, -1, 1,   1, -1, -1,   1, 1, -1};
const float POS_X_N[12] = {-1, 0, 0,  -1, 0, 0,   -1, 0, 0,    -1, 0, 0};
const float POS_X_T[8] = {0, 1,  0, 0,  1, 0,  1, 1};
// clang-format on

constexpr Mesh face(const char* name, const float* v, const float* n, const float* t) {
    // Every face has 4 vertices and 6 indices and shares the index and material arrays; only
    // positions, normals and texture coordinates differ.
    return {name, 4, 6, QUAD_INDICES, QUAD_FACE_MATERIALS, v, n, t, FACE_MATERIAL};
}

// The order must match the FACE_ constants in surface.h, because surface_init picks
// model.meshes[face].
const Mesh FACES[6] = {
    face("ceiling", CEILING_V, CEILING_N, CEILING_T), face("floor", FLOOR_V, FLOOR_N, FLOOR_T),
    face("wall_neg_z", NEG_Z_V, NEG_Z_N, NEG_Z_T),    face("wall_neg_x", NEG_X_V, NEG_X_N, NEG_X_T),
    face("wall_pos_z", POS_Z_V, POS_Z_N, POS_Z_T),    face("wall_pos_x", POS_X_V, POS_X_N, POS_X_T),
};

// Model takes an array of mesh pointers, not of meshes.
const Mesh* const FACE_POINTERS[6] = {&FACES[0], &FACES[1], &FACES[2],
                                      &FACES[3], &FACES[4], &FACES[5]};

} // namespace

// Six meshes, one per face, in the order of FACES.
const Model raumwuerfel = {"raumwuerfel", 6, FACE_POINTERS};
