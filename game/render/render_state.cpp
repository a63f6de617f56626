// SPDX-License-Identifier: MIT
#include "game/render/render_state.h"

#include "game/image/textures.h"

// Every toggle starts at 0, the first value of each mode.
int32_t wireframe = 0;
int32_t mipmap_filter_mode = 0;
int32_t mipmapping = 0;
int32_t render_path = 0;
int32_t use_display_lists = 0;
int32_t frustum_culling = 0;
int64_t surfaces_drawn = 0;
int32_t count_fragments = 0;
int64_t fragments_drawn = 0;
int32_t transparency_off = 0;
int32_t lightmap_mode = 0;

void bind_surface_texture(GLuint texture, GLuint texture_mipmapped) {
    // The toggles are read at each call, so flipping mipmapping or its filter takes effect at the
    // next bind without rebuilding anything.
    bind_surface_texture_with(texture, texture_mipmapped, mipmapping, mipmap_filter_mode);
}
