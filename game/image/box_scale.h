// SPDX-License-Identifier: MIT
// Scaling of RGB pictures with a box filter: every output pixel is the area-weighted mean of the
// input pixels its box covers. It gives, byte for byte, what gluScaleImage gives for 16-bit RGB
// in and 8-bit RGB out (the lightmap cache files were first written that way), and needs no GL
// context, so it can run on any thread.
#pragma once

#include <cstdint>

// Scales tightly packed RGB unsigned shorts, width_in x height_in, to RGB bytes, width_out x
// height_out. Every side is at least 1.
void box_scale_rgb16_to_rgb8(int width_in, int height_in, const uint16_t* in, int width_out,
                             int height_out, uint8_t* out);
