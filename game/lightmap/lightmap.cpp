// SPDX-License-Identifier: MIT
#include "game/lightmap/lightmap.h"

#include "game/image/box_scale.h"
#include "game/image/tga.h"
#include "game/lightmap/lightmap_cache.h"
#include "game/world/scene.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

void set_clamp_to_edge() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void upload_cached(Surface& surface, const Image& image) {
    glGenTextures(1, &surface.lightmap_texture);
    glBindTexture(GL_TEXTURE_2D, surface.lightmap_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    set_clamp_to_edge();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height,
                      image.channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                      image.pixels.data());
    glPopClientAttrib();
}

void progress_line(const std::string& name, int percent) {
    std::fprintf(stderr, "\rBuilding Lightmap for \"%s\" %d%%", name.c_str(), percent);
    std::fflush(stderr);
}

// Everything the texels of a lightmap are computed from.
struct TexelInputs {
    std::vector<Surface> surfaces; // the scene's, which cast the shadows
    size_t lit = 0;                // the one lit, among them
    LightRecord records[LIGHTMAP_MAX_LIGHTS];
    int count = 0;
    float ambient[3] = {};
    int texels_per_unit = 0;
    int size = 0; // of the scaled picture
};

bool same_floats(const float* a, const float* b, int n) {
    return std::equal(a, a + n, b);
}

bool same_geometry(const Surface& a, const Surface& b) {
    const float* ta = a.texcoords.empty() ? a.own_texcoords : a.texcoords[0];
    const float* tb = b.texcoords.empty() ? b.own_texcoords : b.texcoords[0];
    return a.id == b.id && a.name == b.name && same_floats(ta, tb, 8) &&
           same_floats(&a.normal.x, &b.normal.x, 1) && same_floats(&a.normal.y, &b.normal.y, 1) &&
           same_floats(&a.normal.z, &b.normal.z, 1) &&
           std::equal(a.corners, a.corners + 4, b.corners,
                      [](Vec3 p, Vec3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; });
}

bool same_inputs(const TexelInputs& a, const TexelInputs& b) {
    if (a.lit != b.lit || a.count != b.count || a.texels_per_unit != b.texels_per_unit ||
        a.size != b.size || !same_floats(a.ambient, b.ambient, 3) ||
        a.surfaces.size() != b.surfaces.size())
        return false;
    for (int i = 0; i < a.count; ++i) {
        const LightRecord &p = a.records[i], &q = b.records[i];
        if (!(p.quadratic == q.quadratic && p.linear == q.linear && p.constant == q.constant &&
              p.position.x == q.position.x && p.position.y == q.position.y &&
              p.position.z == q.position.z && same_floats(p.ambient, q.ambient, 3) &&
              same_floats(p.diffuse, q.diffuse, 3)))
            return false;
    }
    for (size_t i = 0; i < a.surfaces.size(); ++i)
        if (!same_geometry(a.surfaces[i], b.surfaces[i])) return false;
    return true;
}

} // namespace

// While the main thread uploads and writes one lightmap (OpenGL and GLU are its alone), the
// picture of the next surface of the scene that has none cached is made on the side. The next
// call takes it when it was made from exactly its own inputs, and otherwise makes its own: the
// picture is a function of those inputs alone, so either way it is the same. Its progress lines
// are kept and written when that surface's turn comes.
struct LightmapBuilder::NextTexels {
    std::thread worker;
    TexelInputs inputs;
    std::vector<uint8_t> picture;
    std::vector<int> progress;
    void wait() {
        if (worker.joinable()) worker.join();
    }
};

namespace {

void start_next_texels(LightmapBuilder::NextTexels& next_texels, const TexelInputs& current) {
    const std::vector<Surface>& surfaces = current.surfaces;
    size_t next = current.lit + 1;
    while (next < surfaces.size() && (surfaces[next].name.find("licht") != std::string::npos ||
                                      !lightmap_cached_file(surfaces[next].name).empty()))
        ++next;
    if (next >= surfaces.size()) return;
    next_texels.inputs = current;
    next_texels.inputs.lit = next;
    next_texels.progress.clear();
    next_texels.worker = std::thread([&next_texels] {
        TexelInputs& in = next_texels.inputs;
        Scene casters;
        casters.surfaces = in.surfaces;
        next_texels.picture = lightmap_picture(
            casters, in.surfaces[in.lit], in.records, in.count, in.ambient, in.texels_per_unit,
            in.size, [&next_texels](int p) { next_texels.progress.push_back(p); });
    });
}

} // namespace

// The texels as 16-bit values (65535 * v,
// truncated: darkness is no light at all, since a texel that faces away from a light that faces
// the surface at its origin corner comes out below zero, which the conversion must not wrap),
// then scaled with the box filter. It needs no GL context, so the next lightmap's is made on the
// side while the main thread uploads and writes the current one.
std::vector<uint8_t> lightmap_picture(const Scene& scene, const Surface& surface,
                                      const LightRecord* records, int count, const float* ambient,
                                      int texels_per_unit, int size,
                                      const LightmapProgress& progress) {
    const LightmapFrame frame = lightmap_frame(surface);
    const int width = lightmap_extent(frame.a, frame.b, texels_per_unit);
    const int height = lightmap_extent(frame.a, frame.c, texels_per_unit);
    const size_t row_values = static_cast<size_t>(width) * 3;
    // Not value-initialised: every row is written once, by the worker that lights it.
    std::unique_ptr<uint16_t[]> values(new uint16_t[row_values * static_cast<size_t>(height)]);
    light_lightmap_texels(
        scene, surface, records, count, ambient, texels_per_unit,
        [&](int r, const float* rgb) {
            uint16_t* out = values.get() + static_cast<size_t>(r) * row_values;
            for (size_t i = 0; i < row_values; ++i)
                out[i] = rgb[i] > 0.0f ? static_cast<uint16_t>(65535.0f * rgb[i]) : 0;
        },
        progress);
    std::vector<uint8_t> picture(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
    box_scale_rgb16_to_rgb8(width, height, values.get(), size, size, picture.data());
    return picture;
}

void read_light_records(const GLenum* lights, int count, LightRecord* out) {
    for (int i = 0; i < count; ++i) {
        LightRecord& r = out[i];
        float v[4] = {};
        glGetLightfv(lights[i], GL_QUADRATIC_ATTENUATION, &r.quadratic);
        glGetLightfv(lights[i], GL_LINEAR_ATTENUATION, &r.linear);
        glGetLightfv(lights[i], GL_CONSTANT_ATTENUATION, &r.constant);
        // w is ignored: the level's lights are all points.
        glGetLightfv(lights[i], GL_POSITION, v);
        r.position = {v[0], v[1], v[2]};
        glGetLightfv(lights[i], GL_AMBIENT, v);
        std::copy(v, v + 3, r.ambient);
        glGetLightfv(lights[i], GL_DIFFUSE, v);
        std::copy(v, v + 3, r.diffuse);
    }
}

void read_global_ambient(float* rgb) {
    float v[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
    std::copy(v, v + 3, rgb);
}

LightmapBuilder::LightmapBuilder() : next(std::make_unique<NextTexels>()) {}

LightmapBuilder::~LightmapBuilder() {
    next->wait();
}

namespace {

// Uploads the surface's cached lightmap when there is one. The game's own data folder is read as
// it always was; beside it, the shipped file and then the user's cache are tried only where they
// exist, so that a missing one is no error. Otherwise path is the file to write ("" when the
// lightmap is not to be kept: an installed game without a cache folder of the user's).
bool upload_from_cache(Surface& surface, int lightmap_size, std::string& path) {
    path = lightmap_cache_path(surface.name);
    if (lightmap_data_writable && lightmap_cache_folder.empty()) {
        if (auto cached = read_lightmap_cache(path, lightmap_size)) {
            upload_cached(surface, *cached);
            return true;
        }
        return false;
    }
    const std::string written =
        lightmap_cache_folder.empty() ? std::string() : lightmap_written_path(surface.name);
    std::error_code ec;
    for (const std::string& file : {path, written})
        if (!file.empty() && std::filesystem::exists(file, ec))
            if (auto cached = read_lightmap_cache(file, lightmap_size)) {
                upload_cached(surface, *cached);
                return true;
            }
    if (!written.empty()) std::filesystem::create_directories(lightmap_cache_folder, ec);
    path = written;
    return false;
}

// The texel inputs of the surface: the scene's surfaces, the lights as OpenGL holds them now (a
// light id OpenGL does not know leaves its record at the defaults, which add no light).
TexelInputs texel_inputs(const Surface& surface, const GLenum* lights, int count,
                         int texels_per_unit, int size) {
    TexelInputs inputs;
    inputs.surfaces = scene.surfaces;
    const auto lit = std::find_if(inputs.surfaces.begin(), inputs.surfaces.end(),
                                  [&](const Surface& s) { return same_geometry(s, surface); });
    inputs.lit = static_cast<size_t>(lit - inputs.surfaces.begin());
    read_light_records(lights, count, inputs.records);
    inputs.count = count;
    read_global_ambient(inputs.ambient);
    inputs.texels_per_unit = texels_per_unit;
    inputs.size = size;
    return inputs;
}

// The picture computed on the side when it came from these inputs, otherwise computed now; then
// the next surface's starts on the side.
std::vector<uint8_t> computed_picture(LightmapBuilder::NextTexels& next_texels,
                                      const Surface& surface, const TexelInputs& inputs) {
    const bool in_scene = inputs.lit < inputs.surfaces.size();
    next_texels.wait();
    std::vector<uint8_t> scaled;
    if (in_scene && !next_texels.picture.empty() && same_inputs(next_texels.inputs, inputs)) {
        scaled = std::move(next_texels.picture);
        for (int percent : next_texels.progress)
            progress_line(surface.name, percent);
    } else {
        scaled = lightmap_picture(scene, surface, inputs.records, inputs.count, inputs.ambient,
                                  inputs.texels_per_unit, inputs.size,
                                  [&](int percent) { progress_line(surface.name, percent); });
    }
    next_texels.picture = {};
    if (in_scene) start_next_texels(next_texels, inputs);
    return scaled;
}

void upload_computed(Surface& surface, int size, const std::vector<uint8_t>& scaled) {
    glGenTextures(1, &surface.lightmap_texture);
    glBindTexture(GL_TEXTURE_2D, surface.lightmap_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    set_clamp_to_edge();

    // Our buffers are tightly packed; the caller's pixel-store settings come back afterwards.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, size, size, GL_RGB, GL_UNSIGNED_BYTE, scaled.data());
    glPopClientAttrib();
}

// Writes the uploaded picture to the cache (write_tga may turn the buffer into B, G, R). A file
// that cannot be written leaves the lightmap in use for this run; the next build computes it
// again, which is said once per builder (one level build) so that a slow start has its reason
// on the console.
void write_cache(LightmapBuilder& builder, const std::string& path, int size,
                 std::vector<uint8_t>& scaled) {
    TgaPicture picture;
    picture.width = static_cast<int16_t>(size);
    picture.height = static_cast<int16_t>(size);
    picture.pixels = scaled.data();
    if (!write_tga(path, picture) && !builder.cache_unwritable_said) {
        builder.cache_unwritable_said = true;
        std::fprintf(
            stderr,
            "Cannot write the lightmap cache \"%s\" (is its folder missing or read only?): "
            "lightmaps are computed again at every start until it can be written\n",
            path.c_str());
        std::fflush(stderr);
    }
}

} // namespace

void build_lightmap(LightmapBuilder& builder, Surface& surface, const GLenum* lights, int count,
                    int lightmap_size, int texels_per_unit) {
    count = std::clamp(count, 0, LIGHTMAP_MAX_LIGHTS);
    set_lightmap_texcoords(surface);
    std::string path;
    if (upload_from_cache(surface, lightmap_size, path)) return;

    std::fprintf(stderr, "Building Lightmap for \"%s\" 0%%", surface.name.c_str());
    std::fflush(stderr);
    glPushAttrib(GL_TEXTURE_BIT);
    const int size = std::clamp(lightmap_size, 1, static_cast<int>(IMAGE_MAX_SIDE));
    const TexelInputs inputs = texel_inputs(surface, lights, count, texels_per_unit, size);
    std::vector<uint8_t> scaled = computed_picture(*builder.next, surface, inputs);
    upload_computed(surface, size, scaled);
    std::fprintf(stderr, "\rBuilding Lightmap for \"%s\" 100%%\n", surface.name.c_str());
    std::fflush(stderr);
    if (!path.empty()) write_cache(builder, path, size, scaled);
    glPopAttrib();
}
