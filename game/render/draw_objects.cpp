// SPDX-License-Identifier: MIT
#include "game/render/draw_objects.h"

#include "game/image/textures.h"
#include "game/render/cells.h"
#include "game/render/draw_paths.h"
#include "game/render/frustum.h"
#include "game/render/gl_entry_points.h"
#include "game/render/render_state.h"
#include "game/render/transparency.h"
#include "game/world/weapon.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Which objects the cells let through while the scene is drawn: those in the cells seen, those in
// the others (drawn only where the first left pixels uncovered), or all.
enum class CellPass { SEEN, HIDDEN, ALL };
CellPass cell_pass = CellPass::ALL;

bool cells_keep(bool seen) {
    return cell_pass == CellPass::ALL || seen == (cell_pass == CellPass::SEEN);
}

bool culled_by_sphere(const WorldObject& object) {
    return frustum_culling == 1 &&
           (!sphere_visible(object.position.x + object.bound_center.x,
                            object.position.y + object.bound_center.y,
                            object.position.z + object.bound_center.z, object.bound_radius) ||
            !cells_keep(object_seen(object)));
}

void rotate_yxz(const Vec3& rotation) {
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
}

void place(const WorldObject& object) {
    glTranslatef(object.position.x, object.position.y, object.position.z);
    rotate_yxz(object.rotation);
}

// Lights 2 and 3 are the red lights at x = 29; fixtures far from them stay unlit by them.
constexpr float RED_LIGHTS_WEST_LIMIT = 20.0f;

// The eye of the current model-view matrix (a rotation and a translation) in world space.
Vec3 eye_position() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
            -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
            -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
}

// Squared distance from p to the box around a surface's four corners.
float squared_distance(const Surface& surface, const Vec3& p) {
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        float low = surface.own_vertices[axis], high = low;
        for (int i = 1; i < 4; ++i) {
            low = std::min(low, surface.own_vertices[3 * i + axis]);
            high = std::max(high, surface.own_vertices[3 * i + axis]);
        }
        const float q = p[axis];
        const float d = q < low ? low - q : (q > high ? q - high : 0.0f);
        sum += d * d;
    }
    return sum;
}

// True when every triangle of the surface turns its back to the eye by more than a centimetre,
// so that back-face culling would discard all of it.
bool faces_away(const Surface& surface, const Vec3& eye) {
    if (surface.mesh_count == 0) return false;
    const float* v = surface.vertices[0];
    const uint32_t* index = surface.indices[0];
    for (uint32_t k = 0; k + 2 < surface.index_counts[0]; k += 3) {
        const float* a = v + 3 * index[k];
        const float* b = v + 3 * index[k + 1];
        const float* c = v + 3 * index[k + 2];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                            u[0] * w[1] - u[1] * w[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const float side = n[0] * (eye.x - a[0]) + n[1] * (eye.y - a[1]) + n[2] * (eye.z - a[2]);
        if (!(side < -0.01f * length)) return false;
    }
    return true;
}

// Is the GL discarding back faces (counter-clockwise fronts) right now? Not in wireframe mode.
bool culling_back_faces() {
    GLint mode = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    glGetIntegerv(GL_FRONT_FACE, &front);
    return glIsEnabled(GL_CULL_FACE) && mode == GL_BACK && front == GL_CCW;
}

// Surfaces are opaque and do not overlap one another, so their order does not change the picture;
// nearest first lets the depth test reject what lies behind before it is textured. Those the
// GL would cull as back faces are not sent at all.
void order_surfaces_nearest_first(const std::vector<Surface>& surfaces,
                                  std::vector<std::pair<float, uint32_t>>& order) {
    order.clear();
    const Vec3 eye = eye_position();
    const bool skip_back_faces = culling_back_faces();
    for (uint32_t i = 0; i < surfaces.size(); ++i)
        if (!skip_back_faces || !faces_away(surfaces[i], eye))
            order.push_back({squared_distance(surfaces[i], eye), i});
    std::sort(order.begin(), order.end());
}

// With count_fragments on, the fragments that pass the depth test between the two calls are
// added to fragments_drawn (an occlusion query, waited for).
GLuint fragment_query() {
    static GLuint query = 0;
    if (query == 0) gl_entry_points.glGenQueriesARB(1, &query);
    return query;
}

void begin_counting() {
    if (count_fragments == 1 && fragment_query() != 0)
        gl_entry_points.glBeginQueryARB(GL_SAMPLES_PASSED_ARB, fragment_query());
}

void end_counting() {
    if (count_fragments != 1 || fragment_query() == 0) return;
    gl_entry_points.glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    GLuint samples = 0;
    gl_entry_points.glGetQueryObjectuivARB(fragment_query(), GL_QUERY_RESULT_ARB, &samples);
    fragments_drawn += samples;
}

// Has the depth buffer kept its cleared value anywhere? A screen-filling quad at the far end of the
// depth range, tested but not written, counted by an occlusion query. Without queries: yes.
bool depth_left_clear() {
    static GLuint query = 0;
    if (query == 0) gl_entry_points.glGenQueriesARB(1, &query);
    if (query == 0) return true;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT |
                 GL_VIEWPORT_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(1.0, 1.0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gl_entry_points.glBeginQueryARB(GL_SAMPLES_PASSED_ARB, query);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    gl_entry_points.glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    GLuint samples = 1;
    gl_entry_points.glGetQueryObjectuivARB(query, GL_QUERY_RESULT_ARB, &samples);
    return samples > 0;
}

} // namespace

void draw_item(const Item& item) {
    if (item.kind != ITEM_WEAPON && culled_by_sphere(item)) return;
    glPushMatrix();
    place(item);
    draw_with_path(item);
    glPopMatrix();
}

void draw_surface(const Surface& surface) {
    if (frustum_culling == 1 && (!quad_visible(surface) || !cells_keep(surface_seen(surface))))
        return;
    ++surfaces_drawn;
    glPushMatrix();
    draw_with_path(surface);
    glPopMatrix();
}

void draw_prop(const Prop& prop) {
    if (culled_by_sphere(prop)) return;
    const bool west = prop.position.x < RED_LIGHTS_WEST_LIMIT;
    if (west) {
        glDisable(GL_LIGHT2);
        glDisable(GL_LIGHT3);
    }
    glPushMatrix();
    place(prop);
    if (prop.transparent == 1) {
        bind_surface_texture(prop.texture, prop.texture_mipmapped);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        draw_transparent_prop(prop, draw_mode());
    } else {
        draw_with_path(prop);
    }
    glPopMatrix();
    if (west) {
        glEnable(GL_LIGHT2);
        glEnable(GL_LIGHT3);
    }
}

void draw_figure(const Figure& figure) {
    if (culled_by_sphere(figure)) return;
    glPushMatrix();
    glTranslatef(figure.position.x, figure.position.y + static_cast<float>(figure.foot_lift),
                 figure.position.z);
    rotate_yxz(figure.rotation);
    if (figure.mesh_mode == MESH_ANIMATED) {
        bind_surface_texture(figure.texture, figure.texture_mipmapped);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (figure.mesh_count > 0) set_material(figure, 0);
        draw_figure_parts(figure, draw_mode());
    } else {
        draw_with_path(figure);
    }
    glPopMatrix();
}

void draw_figure_part(const Figure& figure, int k, const Vec3& pivot, int mode) {
    const Vec3& offset = figure.part_offset[k];
    const Vec3& angles = figure.part_angle[k];
    glTranslatef(pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z);
    glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
    glRotatef(angles.x, 1.0f, 0.0f, 0.0f);
    glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
    glTranslatef(offset.x - pivot.x, offset.y - pivot.y, offset.z - pivot.z);
    if (static_cast<uint32_t>(k) < figure.mesh_count) draw_mesh(figure, k, mode);
}

void draw_figure_parts(const Figure& figure, int mode) {
    const Vec3* p = figure.part_pivot;
    auto part = [&](int k, const Vec3& pivot) { draw_figure_part(figure, k, pivot, mode); };
    enable_mesh_arrays(mode);
    glPushMatrix();
    part(0, p[0]);
    glPushMatrix();
    part(1, p[1]);
    glPushMatrix();
    part(2, p[2]);
    glPopMatrix();
    glPushMatrix();
    part(3, p[3]);
    part(4, p[4]);
    glPopMatrix();
    glPushMatrix();
    part(5, p[5]);
    part(6, p[6]);
    glPopMatrix();
    glPopMatrix();
    glPushMatrix();
    part(7, p[7]);
    part(8, p[8]);
    glPopMatrix();
    glPushMatrix();
    part(9, p[7]);
    part(10, p[8]);
    glPopMatrix();
    glPopMatrix();
    disable_mesh_arrays(mode);
}

void draw_scene(const Scene& scene) {
    static std::vector<std::pair<float, uint32_t>> order;
    order_surfaces_nearest_first(scene.surfaces, order);
    auto draw_opaque = [&] {
        for (const Item& item : scene.items)
            draw_item(item);
        for (const Monster& figure : scene.figures)
            draw_figure(figure);
        for (const auto& [distance, i] : order)
            draw_surface(scene.surfaces[i]);
    };
    // With the cells, what lies in the cells seen hides everything else, but for pixels it leaves
    // uncovered: the hairline gaps where faces of different sizes meet, or a view out of the
    // level. Only when some are left is the rest drawn, in the same order, and the display case's
    // glass then blends over the same pixels as without the cells. Over the tour about one frame
    // in fifteen has such pixels (one to six); the surfaces sent fall from 34.8 a frame with the
    // frustum test alone to 20.4.
    const bool by_cells = frustum_culling == 1 && !frame_cell_view.everything;
    cell_pass = by_cells ? CellPass::SEEN : CellPass::ALL;
    begin_counting();
    draw_opaque();
    end_counting();
    const bool left_clear = by_cells && depth_left_clear();
    begin_counting();
    if (left_clear) {
        cell_pass = CellPass::HIDDEN;
        draw_opaque();
        cell_pass = CellPass::ALL;
    }
    for (const Weapon* weapon : weapon_list) {
        if (!weapon) break;
        if (weapon->visible == 1 && carry_state(*weapon) == 0) draw_item(*weapon);
    }
    for (const Prop& prop : scene.props)
        draw_prop(prop);
    end_counting();
    cell_pass = CellPass::ALL;
}
