// SPDX-License-Identifier: MIT
#include "game/render/render_start_up.h"

#include "game/image/textures.h"
#include "game/play/weapons.h"
#include "game/render/display_lists.h"
#include "game/render/gl_entry_points.h"

#include <GL/gl.h>

// Whatever the driver reported at start-up, or 0 when the function is missing, since the stub then
// returns 0.
int32_t saved_swap_interval = 0;

// A w of 1 makes each a positional light at those coordinates. Lights 2 and 3 sit at x = 29, the
// red ones render_world_view enables only from x = 20. Attenuation is 1 / (1 + 0.1 d + q d^2): at
// d = 10 with q = 0.05 that is 1 / 7.
const LightSetting light_table[LIGHT_COUNT] = {
    {{0, 5, 0, 1}, {0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 0}, 0.05f},
    {{-45, 4.5f, -17, 1}, {0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 0}, 0.05f},
    {{29, 1, -10, 1}, {0.3f, 0, 0, 0}, {0.8f, 0.1f, 0.1f, 0}, 0.05f},
    {{29, 1, -24, 1}, {0.3f, 0, 0, 0}, {0.8f, 0.1f, 0.1f, 0}, 0.05f},
    {{-20, 3, 29, 1}, {0.25f, 0, 0.25f, 0}, {0.7f, 0.1f, 0.7f, 0}, 0.09f},
};

void set_fixed_gl_state() {
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_BACK);
    const float specular[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 10);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const LightSetting& l = light_table[i];
        const GLenum light = GL_LIGHT0 + i;
        // This position is transformed by whatever model-view is current at start-up;
        // send_light_positions sends it again under the camera each frame.
        glLightfv(light, GL_POSITION, l.position);
        glLightfv(light, GL_AMBIENT, l.ambient);
        glLightfv(light, GL_DIFFUSE, l.diffuse);
        glLightfv(light, GL_SPECULAR, l.diffuse);
        glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(light, GL_LINEAR_ATTENUATION, 0.1f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, l.quadratic_attenuation);
    }
}

void weapons_gl_start_up() {
    set_textures(short_sword, texture_names_plain[TEX_SHORT_SWORD],
                 texture_names_mipmapped[TEX_SHORT_SWORD]);
    set_textures(deathbringer, texture_names_plain[TEX_LONG_SWORD],
                 texture_names_mipmapped[TEX_LONG_SWORD]);
    // The walk stops at the first null entry; only weapons with visible == 1 get display lists.
    for (Weapon* weapon : weapon_list) {
        if (!weapon) break;
        if (weapon->visible == 1) compile_display_lists(*weapon, false);
    }
}

void render_start_up() {
    // Swaps must not wait for the vertical retrace: the game runs as fast as it can.
    saved_swap_interval = gl_entry_points.wglGetSwapIntervalEXT();
    gl_entry_points.wglSwapIntervalEXT(0);

    // The texture names must exist and the list be loaded before weapons_gl_start_up reads
    // texture_names_plain and texture_names_mipmapped.
    set_fixed_gl_state();
    create_texture_names();
    load_texture_list();
    weapons_gl_start_up();

    // Enables come after the fixed state; the loop turns on all five lights, and render_world_view
    // later switches lights 2 and 3 by the hero's x.
    glEnable(GL_LIGHTING);
    for (int i = 0; i < LIGHT_COUNT; ++i)
        glEnable(GL_LIGHT0 + i);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
}

void render_shut_down() {
    // Uses the value saved in render_start_up, so it has effect only after that call.
    gl_entry_points.wglSwapIntervalEXT(saved_swap_interval);
}

void send_light_positions() {
    for (int i = 0; i < LIGHT_COUNT; ++i)
        glLightfv(GL_LIGHT0 + i, GL_POSITION, light_table[i].position);
}
