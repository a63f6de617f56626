// The one global scene: four lists of objects held by value, in insertion order, which is also
// the order in which they are drawn and lit.
#pragma once

#include "game/world/item.h"
#include "game/world/monster.h"
#include "game/world/prop.h"
#include "game/world/surface.h"

#include <vector>

// An object taken out of the scene during play (an eaten pizza, a dead monster, the opened door):
// its GL objects wait here until the level is reset.
struct RetiredObject {
    WorldObject object;
    bool buffers_live = false; // its vertex buffers existed when it left
};

struct Scene {
    std::vector<Monster> figures;
    std::vector<Surface> surfaces;
    std::vector<Item> items;
    std::vector<Prop> props;
    std::vector<RetiredObject> retired;
};

extern Scene scene;
