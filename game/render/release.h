// The GL objects a level's objects own: display lists, lightmap textures and vertex buffers,
// deleted before the level is built again. The texture table's names are shared, not owned.
#pragma once

#include "game/world/scene.h"

// Deletes the object's display lists, its lightmap texture and, when buffers_live, its vertex
// buffers, and forgets their names.
void release_gl_objects(WorldObject& object, bool buffers_live);

// Keeps the GL names of an object leaving the scene during play for the next level reset.
void scene_retire(const WorldObject& object);

// Erases every element whose id is listed, keeping the order of the rest, and retires it.
// Removal during a walk collects the ids first and erases afterwards.
template <typename T> void scene_erase_ids(std::vector<T>& list, const std::vector<uint32_t>& ids) {
    std::erase_if(list, [&](const T& element) {
        for (uint32_t id : ids)
            if (element.id == id) {
                scene_retire(element);
                return true;
            }
        return false;
    });
}

// Every object of the scene's four lists and every object retired from them. The weapons, built
// once for the whole run, keep theirs.
void scene_release_gl(Scene& scene);
