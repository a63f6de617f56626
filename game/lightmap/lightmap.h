// SPDX-License-Identifier: MIT
// The lightmap of a surface: its lightmap texture coordinates and its lightmap texture, read
// from the cache under data/ or computed from the OpenGL lights and saved there.
#pragma once

#include "game/lightmap/lightmap_texels.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

struct Scene;
struct Surface;

// Sets the surface's lightmap coordinates and creates its lightmap_texture: from
// data/lm_<name>.tga when that file holds a lightmap_size x lightmap_size 24-bit picture,
// otherwise computed from the lights (at most eight) with texels_per_unit texels per unit of
// edge, uploaded, and written to that file. Needs a current GL context. While it finishes a
// computed lightmap, a background thread already computes the texels of the next surface of the
// scene without a cache file; the next call uses them only if they came from its own inputs.
// Set once a cache file could not be written and the console has been told (once a run).
extern bool lightmap_cache_unwritable_said;

void build_lightmap(Surface& surface, const GLenum* lights, int count, int lightmap_size,
                    int texels_per_unit);

// The lightmap's picture, size x size RGB bytes, as build_lightmap uploads and writes it; needs
// no GL context (the build bakes the level's lightmaps with it).
std::vector<uint8_t> lightmap_picture(const Scene& scene, const Surface& surface,
                                      const LightRecord* records, int count, const float* ambient,
                                      int texels_per_unit, int size,
                                      const LightmapProgress& progress);

// The light records of the given GL lights, as OpenGL holds them now, and the global ambient.
void read_light_records(const GLenum* lights, int count, LightRecord* out);
void read_global_ambient(float* rgb);
