// SPDX-License-Identifier: MIT
// The lightmap of a surface: its lightmap texture coordinates and its lightmap texture, read
// from the cache under data/ or computed from the OpenGL lights and saved there.
#pragma once

#include "game/lightmap/lightmap_texels.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

struct Scene;
struct Surface;

// What the lightmaps of one scene share while they are built: the texels of the next surface
// computed on a background thread, and whether the console has been told that a cache file
// cannot be written. Whoever builds a scene's lightmaps owns one for that build; it waits for
// its thread when it goes.
class LightmapBuilder {
  public:
    LightmapBuilder();
    ~LightmapBuilder();
    LightmapBuilder(const LightmapBuilder&) = delete;
    LightmapBuilder& operator=(const LightmapBuilder&) = delete;

    struct NextTexels;
    std::unique_ptr<NextTexels> next;
    bool cache_unwritable_said = false; // said once per builder
};

// Sets the surface's lightmap coordinates and creates its lightmap_texture: from
// data/lm_<name>.tga when that file holds a lightmap_size x lightmap_size 24-bit picture,
// otherwise computed from the lights (at most eight) with texels_per_unit texels per unit of
// edge, uploaded, and written to that file. Needs a current GL context. While it finishes a
// computed lightmap, the builder's thread already computes the texels of the next surface of the
// scene without a cache file; the next call uses them only if they came from its own inputs.
void build_lightmap(LightmapBuilder& builder, Surface& surface, const GLenum* lights, int count,
                    int lightmap_size, int texels_per_unit);

// The lightmap's picture, size x size RGB bytes, as build_lightmap uploads and writes it; needs
// no GL context (the build bakes the level's lightmaps with it).
std::vector<uint8_t> lightmap_picture(const Scene& scene, const Surface& surface,
                                      const LightRecord* records, int count, const float* ambient,
                                      int texels_per_unit, int size,
                                      const LightmapProgress& progress);

// The light records of the given GL lights, as OpenGL holds them now, and the global ambient.
void read_light_records(const GLenum* lights, int count, LightRecord* out);
void read_global_ambient(float* rgb);
