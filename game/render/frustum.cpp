// SPDX-License-Identifier: MIT
#include "game/render/frustum.h"

#include "game/render/cells.h"

#include <GL/gl.h>

#include <cmath>

// Zero until the first extract_frustum; with all-zero planes sphere_visible passes any sphere of
// positive radius.
float frustum_planes[6][4] = {};

namespace {

// Column-major product projection x modelview: clip element (row r, column c) sums projection(r,
// k) times modelview(k, c).
void clip_matrix(const float projection[16], const float modelview[16], float clip[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += modelview[4 * c + k] * projection[4 * k + r];
            clip[4 * c + r] = sum;
        }
}

} // namespace

void frustum_from_matrices(const float projection[16], const float modelview[16],
                           float planes[6][4]) {
    float clip[16];
    clip_matrix(projection, modelview, clip);
    // Element of row i in the given column of the column-major clip matrix.
    auto row = [&](int i, int column) { return clip[4 * column + i]; };
    // Each plane is row 3 plus or minus one of rows 0 (x), 1 (y), 2 (z).
    const int source_row[6] = {0, 0, 1, 1, 2, 2};
    // Paired with source_row, p = 0 gives row 3 - row 0 (right, x <= w), p = 1 row 3 + row 0
    // (left), then bottom, top, far (3 - 2) and near (3 + 2), in the order frustum.h states.
    const float sign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int p = 0; p < 6; ++p) {
        for (int column = 0; column < 4; ++column)
            planes[p][column] = row(3, column) + sign[p] * row(source_row[p], column);
        // Dividing by the length of (a, b, c) turns a plane value into a signed distance, which
        // sphere_visible compares with a radius.
        const float norm = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] +
                                     planes[p][2] * planes[p][2]);
        for (int column = 0; column < 4; ++column)
            planes[p][column] /= norm;
    }
}

void extract_frustum() {
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    frustum_from_matrices(projection, modelview, frustum_planes);
    // Cleared first so a frame without cell culling, or a level without cells, keeps no cell view
    // from an earlier frame.
    frame_cell_view = {};
    if (cell_culling != 1 || level_cell_map.cells.empty()) return;
    float clip[16];
    clip_matrix(projection, modelview, clip);
    // The eye of a rotation and a translation: minus the translation turned back.
    const float* m = modelview;
    // For model-view [R | t] the eye is -R^T t; m[0..2] is R's first column, so its dot with t is
    // the first row of R^T t. Identity rotation with t = (-2, -2.5, -3) gives eye (2, 2.5, 3).
    const Vec3 eye{-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                   -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                   -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
    frame_cell_view = view_cells(level_cell_map, eye, clip);
}

bool sphere_visible(float x, float y, float z, float radius) {
    for (const float* p : frustum_planes)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] <= -radius) return false;
    return true;
}

// Only the first four corners of own_vertices are tested, three floats each. The quad is dropped
// only if all four lie outside the same plane; corners outside different planes keep it.
bool quad_visible(const Surface& surface) {
    for (const float* p : frustum_planes) {
        bool all_out = true;
        for (int i = 0; i < 4 && all_out; ++i) {
            const float* v = &surface.own_vertices[3 * i];
            if (p[0] * v[0] + p[1] * v[1] + p[2] * v[2] + p[3] > 0.0f) all_out = false;
        }
        if (all_out) return false;
    }
    return true;
}
