// SPDX-License-Identifier: MIT
// The lightmap computation written out as defined, texel by texel, with the shadow test walking
// every surface of the scene: what the fast computation has to give bit for bit.
#pragma once

#include "game/lightmap/lightmap_texels.h"
#include "game/world/scene.h"

// The texels of the surface; with a step above 1 only those whose index r * W + c is a multiple
// of it (the others stay zero), so that a sample spread over a large grid costs a fraction of the
// whole.
TexelGrid reference_lightmap_texels(const Scene& scene, const Surface& surface,
                                    const LightRecord* lights, int count,
                                    const float* global_ambient, int texels_per_unit, int step = 1);
