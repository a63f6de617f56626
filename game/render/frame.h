// SPDX-License-Identifier: MIT
// The frame-level GL steps of both modes, so that the shell draws through the renderer: clearing,
// the viewport and projections, the world's picture, the 2D state the menu and the HUD draw in,
// the wireframe switch and the light state around a level build.
#pragma once

#include "game/world/hero.h"
#include "game/world/scene.h"

// Clears colour and depth.
void render_clear();

// The viewport for a new window size with its projection: a 2D one (y down) for the menu, the
// game's perspective otherwise. The model-view matrix is left as identity.
void render_reshape(int width, int height, bool menu);

// The game's world of one frame: the projection, the two red lights by the hero's x, the camera,
// the lights' positions, the frustum when culling is on, the scene.
void render_world_view(const Hero& hero, const Scene& scene, int width, int height);

// The menu's 2D state (no lighting, depth test or face culling, filled polygons, identity
// model-view), saved so render_end_2d puts the previous one back.
void render_begin_menu_2d();
// The menu's buttons add their light to the background.
void render_additive_blending();
// The HUD's 2D state over the world: no lighting, filled polygons.
void render_begin_hud_2d();
void render_end_2d();

// F3: lines, both sides, or filled polygons with back faces culled.
void render_set_wireframe(bool on);

// Around a level build: the old level's GL objects deleted and the lights' positions sent in
// world space (lightmaps computed during the build read them back; the last frame left them in the
// camera's space); then the previous model-view matrix back.
void render_begin_level_build(Scene& scene);
void render_end_level_build();

// Waits until the GL has finished every command (a timed frame ends here).
void render_finish();
