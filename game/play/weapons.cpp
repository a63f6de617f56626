// SPDX-License-Identifier: MIT
#include "game/play/weapons.h"

#include "game/play/dice.h"
#include "game/world/models.h"

// The five weapons are globals that live for the whole program, so figures can share them by
// pointer and a restart never has to rebuild them.
Weapon short_sword;
Weapon gauntlet;
Weapon claw;
Weapon deathbringer;
Weapon double_fist;

const char* const DEATHBRINGER_NAME = "Long Sword 1d8+5  -  Deathbringer";

namespace {

// A model makes the weapon visible, and only visible weapons get vertex buffers in the scene
// passes. Only the address of the dice is kept, so the dice passed must outlive the weapon.
void make_weapon(Weapon& weapon, const char* name, const Model* model, const Dice& damage) {
    if (model)
        item_init(weapon, name, *model, 0, 0, 0, 0, 0, 0, 0.7f);
    else
        item_init(weapon, name, 0, 0, 0, 0, 0, 0, 0.7f);
    item_set_kind(weapon, ITEM_WEAPON);
    weapon.no_strength_bonus = 0;
    weapon.damage = &damage;
    weapon.visible = model ? 1 : 0;
}

// Set by the first build, so any later call to build_weapons returns at once.
bool built = false;

// The weapons outlive every restart, so they are made before main runs.
struct WeaponStartup {
    WeaponStartup() { build_weapons(); }
} weapon_startup;

} // namespace

void build_weapons() {
    if (built) return;
    built = true;
    make_weapon(short_sword, "Short Sword 1d6", &short_sword_uv, DICE_SHORT_SWORD);
    make_weapon(gauntlet, "Gauntlet 1d2", nullptr, DICE_GAUNTLET);
    make_weapon(claw, "Claw 1d6+5", nullptr, DICE_CLAW);
    make_weapon(deathbringer, DEATHBRINGER_NAME, &long_sword, DICE_LONG_SWORD);
    make_weapon(double_fist, "Double Fist 2d6+3", nullptr, DICE_DOUBLE_FIST);
    // double_fist stays out of weapon_list, so passes that walk the list never reach it.
    weapon_list[0] = &short_sword;
    weapon_list[1] = &gauntlet;
    weapon_list[2] = &claw;
    weapon_list[3] = &deathbringer;
}
