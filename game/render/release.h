// SPDX-License-Identifier: MIT
// The GL objects a level's objects own: display lists, lightmap textures and vertex buffers,
// deleted before the level is built again. The texture table's names are shared, not owned.
#pragma once

#include "game/world/scene.h"

// Deletes the object's display lists, its lightmap texture and its vertex buffers, and forgets
// their names.
void release_gl_objects(WorldObject& object);

// Every object of the scene's four lists and every name retired from them. The weapons, built
// once for the whole run, keep theirs.
void scene_release_gl(Scene& scene);
