// A world file that reaches up into play, which the layer check must refuse.
#pragma once

#include "game/play/movement.h"
#include "game/world/vec3.h"
