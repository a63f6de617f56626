// SPDX-License-Identifier: MIT
// The renderer's start-up and shut-down: the swap interval, the GL state that never changes during
// the run with its five lights, the texture table and the weapons' display lists.
#pragma once

#include <cstdint>

extern int32_t saved_swap_interval;

struct LightSetting {
    float position[4];
    float ambient[4];
    float diffuse[4]; // also the specular colour
    float quadratic_attenuation;
};

constexpr int LIGHT_COUNT = 5;
extern const LightSetting light_table[LIGHT_COUNT];

// Swap interval 0 (the previous one saved), the fixed GL state, 2000 texture names and the
// texture list, the weapons' display lists, then the enables (lighting with the five lights,
// depth test, face culling, textures).
void render_start_up();

// Puts back the swap interval the program started with.
void render_shut_down();

// Sets the GL state that never changes during the run (clear colour, shading, material, the
// five lights); the enables come last in render_start_up.
void set_fixed_gl_state();

// The GL side of the weapons, once the texture list is loaded: the two swords take the texture
// names of TEX_SHORT_SWORD and TEX_LONG_SWORD, and every visible weapon of weapon_list gets its
// display lists.
void weapons_gl_start_up();

// Sends the positions of the five lights again (after the camera transform, so they stay put in
// the world).
void send_light_positions();
