#include "game/world/scene.h"

Scene scene;
