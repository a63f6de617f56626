// SPDX-License-Identifier: MIT
#include "game/render/cells.h"

#include <algorithm>
#include <cmath>
#include <string>

CellMap level_cell_map;
int32_t cell_culling = 1;
CellView frame_cell_view;

namespace {

// Two coordinates closer than this are the same plane; the level's numbers are exact to 0.05.
constexpr float SAME_PLANE = 1e-3f;
// The screen rectangle of an opening is widened by this much (in normalised device units, a
// few pixels), so that rounding in the projection never cuts a pixel the rasteriser would draw.
constexpr float SCREEN_MARGIN = 0.01f;
// Around the eye: the near plane's corners lie within 0.14 of it, and a cell this close may be
// seen even through a wall that the near plane cuts.
constexpr float EYE_REACH = 0.15f;

struct Rect {
    float u0, u1, v0, v1;
};

// The two axes of a side across `axis`, in the order x, y, z.
void side_axes(int axis, int& u, int& v) {
    u = axis == 0 ? 1 : 0;
    v = axis == 2 ? 1 : 2;
}

// A surface that covers the side of a cell: the plane it lies in, the axis across it, the
// direction it faces (+1 or -1) and its rectangle in the plane.
struct Cover {
    int axis;
    int facing;
    float plane;
    Rect rect;
};

bool cover_of(const Surface& surface, Cover& cover) {
    if (surface.mesh_count == 0 || surface.index_counts.empty() || surface.index_counts[0] < 3)
        return false;
    const float* v = surface.vertices[0];
    const uint32_t* index = surface.indices[0];
    const Vec3 a{v[3 * index[0]], v[3 * index[0] + 1], v[3 * index[0] + 2]};
    const Vec3 b{v[3 * index[1]], v[3 * index[1] + 1], v[3 * index[1] + 2]};
    const Vec3 c{v[3 * index[2]], v[3 * index[2] + 1], v[3 * index[2] + 2]};
    const Vec3 n = cross(b - a, c - a);
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[k]) > std::fabs(n[axis])) axis = k;
    // Only faces lying flat in an axis plane cover a side.
    for (int k = 0; k < 3; ++k)
        if (k != axis && std::fabs(n[k]) > 1e-4f * std::fabs(n[axis])) return false;
    int u, w;
    side_axes(axis, u, w);
    const float* corner = surface.own_vertices;
    Rect r{corner[u], corner[u], corner[w], corner[w]};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(corner[3 * i + axis] - corner[axis]) > SAME_PLANE) return false;
        r.u0 = std::min(r.u0, corner[3 * i + u]);
        r.u1 = std::max(r.u1, corner[3 * i + u]);
        r.v0 = std::min(r.v0, corner[3 * i + w]);
        r.v1 = std::max(r.v1, corner[3 * i + w]);
    }
    cover = {axis, n[axis] > 0 ? 1 : -1, corner[axis], r};
    return true;
}

bool overlap(const Rect& a, const Rect& b, Rect& out) {
    out = {std::max(a.u0, b.u0), std::min(a.u1, b.u1), std::max(a.v0, b.v0), std::min(a.v1, b.v1)};
    return out.u0 < out.u1 && out.v0 < out.v1;
}

// The bounding rectangle of what the covers leave open of `region`, exactly: the region is cut
// along every edge of a cover into pieces that are each wholly covered or wholly open.
bool open_part(const Rect& region, const std::vector<Rect>& covers, Rect& open) {
    std::vector<float> us{region.u0, region.u1}, vs{region.v0, region.v1};
    for (const Rect& c : covers) {
        for (float u : {c.u0, c.u1})
            if (u > region.u0 && u < region.u1) us.push_back(u);
        for (float v : {c.v0, c.v1})
            if (v > region.v0 && v < region.v1) vs.push_back(v);
    }
    std::sort(us.begin(), us.end());
    std::sort(vs.begin(), vs.end());
    bool any = false;
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        if (us[i + 1] - us[i] < SAME_PLANE) continue;
        const float mu = 0.5f * (us[i] + us[i + 1]);
        for (size_t j = 0; j + 1 < vs.size(); ++j) {
            if (vs[j + 1] - vs[j] < SAME_PLANE) continue;
            const float mv = 0.5f * (vs[j] + vs[j + 1]);
            bool covered = false;
            for (const Rect& c : covers)
                if (mu > c.u0 && mu < c.u1 && mv > c.v0 && mv < c.v1) {
                    covered = true;
                    break;
                }
            if (covered) continue;
            if (!any) open = {us[i], us[i + 1], vs[j], vs[j + 1]};
            open.u0 = std::min(open.u0, us[i]);
            open.u1 = std::max(open.u1, us[i + 1]);
            open.v0 = std::min(open.v0, vs[j]);
            open.v1 = std::max(open.v1, vs[j + 1]);
            any = true;
        }
    }
    return any;
}

Rect side_rect(const CellBox& box, int axis) {
    int u, v;
    side_axes(axis, u, v);
    return {box.low[u], box.high[u], box.low[v], box.high[v]};
}

bool contains(const CellBox& box, const Vec3& p, float grow) {
    for (int k = 0; k < 3; ++k)
        if (p[k] < box.low[k] - grow || p[k] > box.high[k] + grow) return false;
    return true;
}

bool boxes_overlap(const CellBox& box, const Vec3& low, const Vec3& high) {
    for (int k = 0; k < 3; ++k)
        if (high[k] < box.low[k] - SAME_PLANE || low[k] > box.high[k] + SAME_PLANE) return false;
    return true;
}

struct Walk {
    const CellMap& map;
    const float* clip;
    uint32_t seen = 0;
    bool everything = false;
};

// Into `cell` with the screen rectangle the openings on the way leave; `path` holds the cells
// already passed (a line of sight never comes back into a box it has left).
void walk(Walk& w, int cell, const Rect& screen, uint32_t path) {
    w.seen |= 1u << cell;
    path |= 1u << cell;
    for (const Portal& p : w.map.portals) {
        if (p.from != cell || (path >> p.to) & 1u) continue;
        int u, v;
        side_axes(p.axis, u, v);
        float corner[4][4];
        for (int i = 0; i < 4; ++i) {
            Vec3 q;
            q[p.axis] = p.plane;
            q[u] = i & 1 ? p.u1 : p.u0;
            q[v] = i & 2 ? p.v1 : p.v0;
            for (int row = 0; row < 4; ++row)
                corner[i][row] = w.clip[row] * q.x + w.clip[4 + row] * q.y + w.clip[8 + row] * q.z +
                                 w.clip[12 + row];
        }
        // Wholly outside one side of the view volume (behind the eye included): not in sight.
        bool outside = false;
        for (int plane = 0; plane < 6 && !outside; ++plane) {
            const int k = plane / 2;
            const float sign = plane % 2 ? -1.0f : 1.0f;
            outside = true;
            for (int i = 0; i < 4; ++i)
                if (corner[i][3] + sign * corner[i][k] > 0.0f) outside = false;
        }
        if (outside) continue;
        Rect r{1e30f, -1e30f, 1e30f, -1e30f};
        bool behind = false;
        for (int i = 0; i < 4; ++i) {
            // A corner at or behind the eye: the opening's outline cannot be projected; keep
            // the rectangle it came through.
            if (corner[i][3] <= 1e-4f) {
                behind = true;
                break;
            }
            const float x = corner[i][0] / corner[i][3], y = corner[i][1] / corner[i][3];
            r.u0 = std::min(r.u0, x);
            r.u1 = std::max(r.u1, x);
            r.v0 = std::min(r.v0, y);
            r.v1 = std::max(r.v1, y);
        }
        Rect next = screen;
        if (!behind) {
            r = {r.u0 - SCREEN_MARGIN, r.u1 + SCREEN_MARGIN, r.v0 - SCREEN_MARGIN,
                 r.v1 + SCREEN_MARGIN};
            if (!overlap(screen, r, next)) continue;
        }
        walk(w, p.to, next, path);
    }
}

} // namespace

CellMap build_cell_map(const std::vector<CellBox>& cells, const std::vector<Surface>& surfaces,
                       const std::vector<const char*>& removable) {
    CellMap map;
    map.cells.assign(cells.begin(), cells.begin() + std::min<size_t>(cells.size(), MAX_CELLS));
    std::vector<Cover> covers;
    for (const Surface& s : surfaces) {
        bool stays = true;
        for (const char* name : removable)
            if (s.name.find(name) != std::string::npos) stays = false;
        Cover c;
        if (stays && cover_of(s, c)) covers.push_back(c);
    }
    const int n = static_cast<int>(map.cells.size());
    for (int a = 0; a < n; ++a) {
        const CellBox& box = map.cells[a];
        for (int axis = 0; axis < 3; ++axis)
            for (int side = -1; side <= 1; side += 2) {
                const float plane = side < 0 ? box.low[axis] : box.high[axis];
                // What covers this side: surfaces in its plane facing into the cell.
                std::vector<Rect> here;
                for (const Cover& c : covers)
                    if (c.axis == axis && c.facing == -side &&
                        std::fabs(c.plane - plane) < SAME_PLANE)
                        here.push_back(c.rect);
                for (int b = 0; b < n; ++b) {
                    if (b == a) continue;
                    const CellBox& other = map.cells[b];
                    // The neighbour must hold the space just outside this side.
                    const bool outside = side < 0 ? other.low[axis] < plane - SAME_PLANE &&
                                                        other.high[axis] > plane - SAME_PLANE
                                                  : other.high[axis] > plane + SAME_PLANE &&
                                                        other.low[axis] < plane + SAME_PLANE;
                    Rect shared, open;
                    if (!outside || !overlap(side_rect(box, axis), side_rect(other, axis), shared))
                        continue;
                    if (open_part(shared, here, open))
                        map.portals.push_back(
                            {a, b, axis, plane, open.u0, open.u1, open.v0, open.v1});
                }
            }
    }
    return map;
}

CellView view_cells(const CellMap& map, const Vec3& eye, const float clip[16]) {
    CellView view;
    if (map.cells.empty()) return view;
    // Everything around the eye must be inside the cells, or nothing is left out.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{eye.x + (corner & 1 ? EYE_REACH : -EYE_REACH),
                     eye.y + (corner & 2 ? EYE_REACH : -EYE_REACH),
                     eye.z + (corner & 4 ? EYE_REACH : -EYE_REACH)};
        bool inside = false;
        for (const CellBox& box : map.cells)
            if (contains(box, p, 0.0f)) inside = true;
        if (!inside) return view;
    }
    Walk w{map, clip};
    const Rect screen{-1.0f - SCREEN_MARGIN, 1.0f + SCREEN_MARGIN, -1.0f - SCREEN_MARGIN,
                      1.0f + SCREEN_MARGIN};
    for (int c = 0; c < static_cast<int>(map.cells.size()); ++c)
        if (contains(map.cells[c], eye, EYE_REACH)) walk(w, c, screen, 0);
    view.everything = false;
    view.cells = w.seen;
    return view;
}

bool box_seen(const CellMap& map, const CellView& view, const Vec3& low, const Vec3& high) {
    if (view.everything) return true;
    bool in_any = false;
    for (size_t c = 0; c < map.cells.size(); ++c) {
        if (!boxes_overlap(map.cells[c], low, high)) continue;
        if ((view.cells >> c) & 1u) return true;
        in_any = true;
    }
    return !in_any;
}

bool surface_seen(const Surface& surface) {
    if (frame_cell_view.everything) return true;
    const float* v = surface.own_vertices;
    Vec3 low{v[0], v[1], v[2]}, high = low;
    for (int i = 1; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[3 * i + k]);
            high[k] = std::max(high[k], v[3 * i + k]);
        }
    return box_seen(level_cell_map, frame_cell_view, low, high);
}

bool object_seen(const WorldObject& object) {
    if (frame_cell_view.everything) return true;
    // The bounding box is the model's before its turn and before a figure's limbs swing: a cube
    // of twice its half size around the box's centre, the centre wherever a turn puts it, and
    // half a unit more hold the object in any of them.
    const Vec3& c = object.bound_center;
    const float reach = std::sqrt(dot(c, c)) + 2.0f * object.bound_radius + 0.5f;
    const Vec3 r{reach, reach, reach};
    return box_seen(level_cell_map, frame_cell_view, object.position - r, object.position + r);
}
