// SPDX-License-Identifier: MIT
#include "game/lightmap/lightmap_texels.h"

#include "game/lightmap/shadow.h"
#include "game/world/scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
// Texels are lit in square patches of this side; each patch gets its own short list of the
// surfaces that can shade it.
constexpr int PATCH = 16;

Vec3 texel_point(const LightmapFrame& f, Vec3 eu, Vec3 ev, int c, int r, int w, int h) {
    // The texel's corner nearest A, not its centre.
    return f.a + eu * (static_cast<float>(c) / static_cast<float>(w)) +
           ev * (static_cast<float>(r) / static_cast<float>(h));
}

} // namespace

CornerRoles corner_roles(const float* texcoords) {
    CornerRoles roles;
    for (int i = 0; i < 4; ++i) {
        const bool u = texcoords[2 * i] != 0.0f;
        const bool v = texcoords[2 * i + 1] != 0.0f;
        if (!u && !v)
            roles.origin = i;
        else if (u && !v)
            roles.u = i;
        else if (!u && v)
            roles.v = i;
        else
            roles.far = i;
    }
    return roles;
}

void set_lightmap_texcoords(Surface& surface) {
    const float* tc = surface.texcoords.empty() ? surface.own_texcoords : surface.texcoords[0];
    float* out =
        surface.lightmap_texcoords ? surface.lightmap_texcoords : surface.own_lightmap_texcoords;
    for (int i = 0; i < 8; ++i)
        out[i] = tc[i] == 0.0f ? 0.0f : 1.0f;
}

LightmapFrame lightmap_frame(const Surface& surface) {
    const float* tc = surface.texcoords.empty() ? surface.own_texcoords : surface.texcoords[0];
    const CornerRoles roles = corner_roles(tc);
    const bool complete = roles.origin >= 0 && roles.u >= 0 && roles.v >= 0;
    const int a = complete ? roles.origin : 0;
    const int b = complete ? roles.u : 1;
    const int c = complete ? roles.v : 3;
    return {surface.corners[a], surface.corners[b], surface.corners[c]};
}

int lightmap_extent(Vec3 from, Vec3 to, int texels_per_unit) {
    const float texels = distance(from, to) * static_cast<float>(texels_per_unit);
    // The comparison also turns a NaN into a single texel.
    if (!(texels >= 1.0f)) return 1;
    // No surface of a level comes near this; it keeps the grid's size within reason.
    return texels > 16384.0f ? 16384 : static_cast<int>(texels);
}

bool light_faces_surface(Vec3 normal, Vec3 origin, Vec3 light) {
    return angle_between(normal, light - origin) * DEGREES_PER_RADIAN < 90.0;
}

namespace {

// What every band of rows of one surface shares; read only while the bands are lit.
struct SurfaceJob {
    LightmapFrame frame;
    Vec3 eu, ev, normal;
    int w = 0, h = 0;
    std::vector<const LightRecord*> facing;
    // Per facing light, per channel: ambient + diffuse, which shadow and attenuation scale alike.
    std::vector<float> weight;
    std::vector<ShadowCaster> casters;
    // Per facing light, the casters that may shade some texel of the surface from it.
    std::vector<std::vector<const ShadowCaster*>> light_casters;
    // The colour of a texel that no light reaches.
    float dark[3] = {};
    // A + eu * (c / W) for every column c: a texel point is its column's plus ev * (r / H).
    std::vector<Vec3> column;
    const float* global_ambient = nullptr;
    const TexelRowSink* sink = nullptr;
};

// One worker's scratch: the candidate casters per patch column and light of its current band.
struct BandScratch {
    std::vector<std::vector<const ShadowCaster*>> candidates;
    std::vector<char> in_shadow;
    std::vector<const ShadowCaster*> last_blocker;
    std::vector<float> row;
};

int band_count(int h) {
    return (h + PATCH - 1) / PATCH;
}

// Band b holds rows top(b) down to bottom(b), counted from the last row (rows are lit from the
// top, the order the progress lines follow).
int band_top(int h, int b) {
    return h - 1 - b * PATCH;
}
int band_bottom(int h, int b) {
    return std::max(0, band_top(h, b) - PATCH + 1);
}

void light_band(const SurfaceJob& job, int b, BandScratch& scratch) {
    const int w = job.w, h = job.h;
    const size_t lights = job.facing.size();
    const int patches_across = (w + PATCH - 1) / PATCH;
    scratch.candidates.resize(static_cast<size_t>(patches_across) * lights);
    scratch.in_shadow.assign(scratch.candidates.size(), 0);
    scratch.last_blocker.assign(lights, nullptr);
    scratch.row.resize(static_cast<size_t>(w) * 3);
    const int top = band_top(h, b), bottom = band_bottom(h, b);
    for (int pc = 0; pc < patches_across; ++pc) {
        const int c0 = pc * PATCH, c1 = std::min(w - 1, c0 + PATCH - 1);
        const Vec3 patch[4] = {texel_point(job.frame, job.eu, job.ev, c0, bottom, w, h),
                               texel_point(job.frame, job.eu, job.ev, c1, bottom, w, h),
                               texel_point(job.frame, job.eu, job.ev, c0, top, w, h),
                               texel_point(job.frame, job.eu, job.ev, c1, top, w, h)};
        for (size_t l = 0; l < lights; ++l) {
            const size_t slot = static_cast<size_t>(pc) * lights + l;
            scratch.in_shadow[slot] = casters_for_patch(
                job.light_casters[l], job.facing[l]->position, patch, scratch.candidates[slot]);
        }
    }
    // The arithmetic is that of texel_point, distance, normalize and dot, in the same order,
    // with the one square root the distance and the direction share computed once. A row of a
    // patch is lit one light at a time over all its texels: the texels do not wait on each
    // other's square roots and divisions.
    const Vec3 n = job.normal;
    float px[PATCH], py[PATCH], pz[PATCH];
    float colour[3][PATCH];
    bool reaches[PATCH];
    for (int r = top; r >= bottom; --r) {
        const Vec3 up = job.ev * (static_cast<float>(r) / static_cast<float>(h));
        float* out = scratch.row.data();
        for (int pc = 0; pc < patches_across; ++pc) {
            const int c0 = pc * PATCH, count = std::min(w - c0, PATCH);
            const char* in_shadow = scratch.in_shadow.data() + static_cast<size_t>(pc) * lights;
            if (std::all_of(in_shadow, in_shadow + lights, [](char dark) { return dark != 0; })) {
                for (int i = 0; i < count; ++i)
                    std::copy(job.dark, job.dark + 3, out + (c0 + i) * 3);
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const Vec3 p = job.column[static_cast<size_t>(c0 + i)] + up;
                px[i] = p.x, py[i] = p.y, pz[i] = p.z;
                colour[0][i] = colour[1][i] = colour[2][i] = 0.0f;
            }
            for (size_t l = 0; l < lights; ++l) {
                const size_t slot = static_cast<size_t>(pc) * lights + l;
                // A light that is shadowed adds nothing.
                if (scratch.in_shadow[slot]) continue;
                const std::vector<const ShadowCaster*>& candidates = scratch.candidates[slot];
                const LightRecord& light = *job.facing[l];
                const Vec3 at = light.position;
                const bool all_reached = candidates.empty();
                if (!all_reached)
                    for (int i = 0; i < count; ++i)
                        reaches[i] = light_reaches_point(candidates, at, {px[i], py[i], pz[i]},
                                                         scratch.last_blocker[l]);
                const float* weight = &job.weight[l * 3];
                for (int i = 0; i < count; ++i) {
                    const float x = at.x - px[i], y = at.y - py[i], z = at.z - pz[i];
                    const float d = std::sqrt(x * x + y * y + z * z);
                    const float inverse = 1.0f / d;
                    const float intensity =
                        (x * inverse * n.x + y * inverse * n.y + z * inverse * n.z) /
                        (light.constant + light.linear * d + light.quadratic * d * d);
                    if (all_reached || reaches[i])
                        for (int k = 0; k < 3; ++k)
                            colour[k][i] += weight[k] * intensity;
                }
            }
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 3; ++k)
                    out[(c0 + i) * 3 + k] = std::min(colour[k][i] + job.global_ambient[k], 1.0f);
        }
        (*job.sink)(r, out);
    }
}

// Progress lines for the rows of band b that are multiples of 10, from the top.
void report_band(const SurfaceJob& job, int b, const LightmapProgress& progress) {
    if (!progress) return;
    const int w = job.w, h = job.h;
    for (int r = band_top(h, b); r >= band_bottom(h, b); --r)
        if (r % 10 == 0)
            progress(static_cast<int>(static_cast<double>(h - r) * w / (w * h * 0.01)));
}

// Surfaces with fewer bands than this are lit on the calling thread alone.
constexpr int BANDS_PER_WORKER = 2;

} // namespace

void light_lightmap_texels(const Scene& scene, const Surface& surface, const LightRecord* lights,
                           int count, const float* global_ambient, int texels_per_unit,
                           const TexelRowSink& sink, const LightmapProgress& progress) {
    count = std::clamp(count, 0, LIGHTMAP_MAX_LIGHTS);
    SurfaceJob job;
    job.frame = lightmap_frame(surface);
    job.eu = job.frame.b - job.frame.a;
    job.ev = job.frame.c - job.frame.a;
    job.normal = surface.normal;
    job.w = lightmap_extent(job.frame.a, job.frame.b, texels_per_unit);
    job.h = lightmap_extent(job.frame.a, job.frame.c, texels_per_unit);
    job.global_ambient = global_ambient;
    job.sink = &sink;
    job.column.resize(static_cast<size_t>(job.w));
    for (int c = 0; c < job.w; ++c)
        job.column[static_cast<size_t>(c)] =
            job.frame.a + job.eu * (static_cast<float>(c) / static_cast<float>(job.w));

    // A light behind the surface's plane (seen from A) adds nothing anywhere on it, nor does one
    // that a caster hides from the whole surface.
    job.casters = shadow_casters(scene, surface.id);
    std::vector<const ShadowCaster*> all_casters;
    for (const ShadowCaster& c : job.casters)
        all_casters.push_back(&c);
    const int w = job.w, h = job.h;
    const Vec3 whole[4] = {texel_point(job.frame, job.eu, job.ev, 0, 0, w, h),
                           texel_point(job.frame, job.eu, job.ev, w - 1, 0, w, h),
                           texel_point(job.frame, job.eu, job.ev, 0, h - 1, w, h),
                           texel_point(job.frame, job.eu, job.ev, w - 1, h - 1, w, h)};
    for (int i = 0; i < count; ++i) {
        if (!light_faces_surface(surface.normal, job.frame.a, lights[i].position)) continue;
        std::vector<const ShadowCaster*> list;
        if (casters_for_patch(all_casters, lights[i].position, whole, list)) continue;
        job.facing.push_back(&lights[i]);
        job.light_casters.push_back(std::move(list));
        for (int k = 0; k < 3; ++k)
            job.weight.push_back(lights[i].ambient[k] + lights[i].diffuse[k]);
    }
    for (int k = 0; k < 3; ++k)
        job.dark[k] = std::min(0.0f + global_ambient[k], 1.0f);

    const int bands = band_count(job.h);
    const int workers =
        std::min(static_cast<int>(std::min(std::thread::hardware_concurrency(), 8u)),
                 bands / BANDS_PER_WORKER);
    if (workers <= 1) {
        BandScratch scratch;
        for (int b = 0; b < bands; ++b) {
            report_band(job, b, progress);
            light_band(job, b, scratch);
        }
        return;
    }

    // Each band hands over only its own rows. The workers take bands in order from the top; this
    // thread reports progress as the bands are finished, in the same order and with the same
    // lines as one thread lighting row after row would.
    std::atomic<int> next_band{0};
    std::vector<char> done(static_cast<size_t>(bands), 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t)
        pool.emplace_back([&] {
            BandScratch scratch;
            for (int b; (b = next_band.fetch_add(1)) < bands;) {
                light_band(job, b, scratch);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    done[static_cast<size_t>(b)] = 1;
                }
                finished.notify_one();
            }
        });
    for (int b = 0; b < bands; ++b) {
        report_band(job, b, progress);
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return done[static_cast<size_t>(b)] != 0; });
    }
    for (std::thread& t : pool)
        t.join();
}

TexelGrid compute_lightmap_texels(const Scene& scene, const Surface& surface,
                                  const LightRecord* lights, int count, const float* global_ambient,
                                  int texels_per_unit, const LightmapProgress& progress) {
    const LightmapFrame frame = lightmap_frame(surface);
    TexelGrid grid;
    grid.width = lightmap_extent(frame.a, frame.b, texels_per_unit);
    grid.height = lightmap_extent(frame.a, frame.c, texels_per_unit);
    grid.rgb.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height) * 3, 0.0f);
    const size_t row_floats = static_cast<size_t>(grid.width) * 3;
    light_lightmap_texels(
        scene, surface, lights, count, global_ambient, texels_per_unit,
        [&](int r, const float* rgb) {
            std::copy(rgb, rgb + row_floats, grid.rgb.begin() + static_cast<long>(r * row_floats));
        },
        progress);
    return grid;
}
