// SPDX-License-Identifier: MIT
#include "game/level/scene_build.h"

#include "game/render/buffers.h"
#include "game/render/display_lists.h"
#include "game/render/render_state.h"

// Each adder appends its argument to the matching list of the global scene, so objects keep the
// order in which they were added.
void scene_add_figure(Monster& monster) {
    scene.figures.push_back(monster);
}

void scene_add_item(Item& item) {
    scene.items.push_back(item);
}

void scene_add_prop(Prop& prop) {
    scene.props.push_back(prop);
}

void scene_add_surface(Surface& surface) {
    scene.surfaces.push_back(surface);
}
