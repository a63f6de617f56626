// SPDX-License-Identifier: MIT
#include "game/world/scene.h"

Scene scene;

void scene_retire(Scene& s, const WorldObject& object) {
    RetiredNames& r = s.retired;
    r.display_lists.insert(r.display_lists.end(), object.display_lists.begin(),
                           object.display_lists.end());
    if (object.lightmap_texture != 0) r.textures.push_back(object.lightmap_texture);
    // A buffer name is not 0 only while its buffer exists.
    for (uint32_t name : object.vbo)
        if (name != 0) r.buffers.push_back(name);
}
