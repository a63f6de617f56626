// SPDX-License-Identifier: MIT
#include "game/render/frame.h"

#include "game/render/camera.h"
#include "game/render/draw_objects.h"
#include "game/render/frustum.h"
#include "game/render/release.h"
#include "game/render/render_start_up.h"
#include "game/render/render_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Clears only colour and depth; the stencil and accumulation buffers keep their contents.
void render_clear() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void render_reshape(int width, int height, bool menu) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // In the menu, gluOrtho2D with bottom = height and top = 0 puts y = 0 at the top edge, so
    // coordinates are window pixels growing downward: on 800x600, (400, 300) is the centre.
    if (menu)
        gluOrtho2D(0, width, height, 0);
    else
        gluPerspective(60.0, static_cast<double>(width) / height, 0.1, 100.0);
    // Leaves the model-view matrix selected, so later matrix calls by other code act on it rather
    // than on the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void render_world_view(const Hero& hero, const Scene& scene, int width, int height) {
    // The perspective is loaded again every frame, so a world frame drawn after the menu's
    // orthographic reshape still gets the world's projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(width) / height, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The two red lights only light the part of the level at x >= 20.
    if (hero.position.x < 20.0f) {
        glDisable(GL_LIGHT2);
        glDisable(GL_LIGHT3);
    } else {
        glEnable(GL_LIGHT2);
        glEnable(GL_LIGHT3);
    }
    // GL_POSITION is transformed by the model-view current at the call, so the lights are sent
    // after the camera to stay fixed in the world; the push and pop keep the camera's matrix for
    // draw_scene.
    camera_apply(hero);
    glPushMatrix();
    send_light_positions();
    glPopMatrix();
    // extract_frustum reads the matrices just set, so it must follow camera_apply; with culling
    // off the planes keep whatever they last held.
    if (frustum_culling == 1) extract_frustum();
    draw_scene(scene);
}

void render_begin_menu_2d() {
    // The model-view reset below is not among the saved attributes, so render_end_2d does not
    // bring back the previous matrix.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void render_additive_blending() {
    // GL_ONE, GL_ONE adds source to destination, clamped at 1: 0.5 drawn over 0.4 gives 0.9. The
    // enable is part of the GL_ENABLE_BIT render_begin_menu_2d saved, so render_end_2d turns
    // blending off again.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

void render_begin_hud_2d() {
    // Only lighting and polygon state are saved; depth test and the model-view stay as the world
    // frame left them.
    glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
}

void render_end_2d() {
    // Pops one saved group, so each begin call needs exactly one render_end_2d.
    glPopAttrib();
}

void render_set_wireframe(bool on) {
    if (on) {
        // Culling goes off while lines are drawn so that the edges of back faces show as well.
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_CULL_FACE);
    }
}

void render_begin_level_build(Scene& scene) {
    glMatrixMode(GL_MODELVIEW);
    // The pushed matrix must be popped by render_end_level_build; identity makes the light
    // positions world coordinates.
    glPushMatrix();
    glLoadIdentity();
    send_light_positions();
    scene_release_gl(scene);
}

void render_end_level_build() {
    glPopMatrix();
}

void render_finish() {
    // Blocks until the GL has executed every queued command.
    glFinish();
}
