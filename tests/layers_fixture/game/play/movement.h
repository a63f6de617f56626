// A play file that includes only what is below it.
#pragma once

#include "game/world/reaches_up.h"
