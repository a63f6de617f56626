// SPDX-License-Identifier: MIT
// Values the renderer shares with the rest of the game: the display toggles the function keys
// flip, the camera's model-view matrix, and the draw mode the part-wise
// routines (figure parts, glass panes) are given.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// draw_mode values: the three render paths (render_path holds one of them), and 3 for display
// lists.
constexpr int DRAW_VERTEX_ARRAYS = 0;
constexpr int DRAW_IMMEDIATE = 1;
constexpr int DRAW_BUFFERS = 2;
constexpr int DRAW_DISPLAY_LISTS = 3;

// The display toggles. All start at 0 and keep their values for the whole run, across mode
// switches and restarts.
extern int32_t wireframe;
extern int32_t mipmap_filter_mode;
extern int32_t mipmapping;
extern int32_t render_path;
extern int32_t use_display_lists;
extern int32_t frustum_culling;
extern int32_t transparency_off;
extern int32_t lightmap_mode;

// Surfaces sent to the GL since the counter was last cleared (the timedemo's figures), and, while
// count_fragments is 1, the fragments of the world that passed the depth test (counting waits for
// the GL twice a frame: for measuring runs only).
extern int64_t surfaces_drawn;
extern int32_t count_fragments;
extern int64_t fragments_drawn;

// lightmap_mode values
constexpr int32_t LIGHTMAPS_ON = 0;
constexpr int32_t LIGHTMAPS_PURE = 1;
constexpr int32_t LIGHTMAPS_OFF = 2;

// bind_surface_texture_with under the mipmapping toggles.
void bind_surface_texture(GLuint texture, GLuint texture_mipmapped);

// The model-view matrix right after the camera transform (column-major).
extern float modelview_matrix[16];

// 3 when display lists are on, else render_path.
int draw_mode();
