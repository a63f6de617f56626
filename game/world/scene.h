// SPDX-License-Identifier: MIT
// The one global scene: four lists of objects held by value, in insertion order, which is also
// the order in which they are drawn and lit.
#pragma once

#include "game/world/item.h"
#include "game/world/monster.h"
#include "game/world/prop.h"
#include "game/world/surface.h"

#include <vector>

// The GL names of objects taken out of the scene during play (an eaten pizza, a dead monster, the
// opened door): they wait here until the renderer deletes them at the level's reset.
struct RetiredNames {
    std::vector<uint32_t> display_lists;
    std::vector<uint32_t> textures;
    std::vector<uint32_t> buffers; // only buffers that existed when their object left
};

struct Scene {
    std::vector<Monster> figures;
    std::vector<Surface> surfaces;
    std::vector<Item> items;
    std::vector<Prop> props;
    RetiredNames retired;
};

extern Scene scene;

// Keeps the GL names of an object leaving the scene during play for the next level reset.
void scene_retire(Scene& scene, const WorldObject& object);

// Erases every element whose id is listed, keeping the order of the rest, and retires it.
// Removal during a walk collects the ids first and erases afterwards.
template <typename T> void scene_erase_ids(std::vector<T>& list, const std::vector<uint32_t>& ids) {
    std::erase_if(list, [&](const T& element) {
        for (uint32_t id : ids)
            if (element.id == id) {
                scene_retire(scene, element);
                return true;
            }
        return false;
    });
}
