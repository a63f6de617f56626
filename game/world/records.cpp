// The one hero and the weapon list. Their contents are set up by the level builder and the
// weapons' start-up.
#include "game/world/hero.h"
#include "game/world/weapon.h"

Hero hero;
Weapon* weapon_list[WEAPON_LIST_SIZE] = {};
