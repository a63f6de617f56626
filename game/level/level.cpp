// SPDX-License-Identifier: MIT
#include "game/level/level.h"

#include "game/image/textures.h"
#include "game/level/scene_build.h"
#include "game/play/combat.h"
#include "game/play/monsters.h"
#include "game/play/movement.h"
#include "game/play/weapons.h"
#include "game/render/cells.h"
#include "game/world/models.h"
#include "game/world/scene.h"

#include <GL/gl.h>

namespace {

// Looks up the plain and the mipmapped texture name for id t and hands both to set_textures, so
// the texture names must already be loaded; t is used as an index, and callers pass only ids of
// zero or more.
void textures_of(WorldObject& object, TextureId t) {
    set_textures(object, texture_names_plain[t], texture_names_mipmapped[t]);
}

// Sets up the hero at (0, 0, 7), the same spot level_bench puts the hero back to, then its name,
// stats, speeds, the short sword's carry state and where and at what angles the weapon view is
// drawn.
void build_hero() {
    hero_init(hero, 0, 0, 7, 0, 0, 0, 1.8f);
    set_name(hero, "held");
    apply_stat_sheet(hero, HERO_SHEET);
    set_speeds(hero, 10.0f, 5.0f);
    short_sword.state[ITEM_CARRY_STATE] = 2;
    place_weapon_view(hero, 0.25f, -0.37f, -1.0f);
    set_weapon_angles(hero, -30.0f, 20.0f, 0.0f);
}

// The arguments that differ between props; the rest of the prop_init call is the same for every
// row.
struct PropRow {
    const char* name;
    const Model* model;
    float x, y, z, rx, ry, rz;
    uint16_t mesh_mode;
    uint16_t transparent;
    float use_radius;
    TextureId texture; // -1: none
};

// vitrine1 is the only row with transparent 1 and texture -1, so build_props skips its texture and
// gives it the raised home.
const PropRow PROPS[] = {
    {"halterung1", &halterung_hebel, 17, 0, -18, 0, 90, 0, MESH_SINGLE, 0, 0.1f,
     TEX_HALTERUNG_HEBEL},
    {"hebel1", &hebel, 17, 0, -18, 0, 0, 20, MESH_SINGLE, 0, 0.8f, TEX_HEBEL},
    {"fackel1", &torch_an_wand_uv, -35, 2.8f, 0, 0, 180, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"fackel2", &torch_an_wand_uv, -31, 2.8f, 0, 0, 180, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"fackel3", &torch_an_wand_uv, -18, 2.8f, -14, 0, 180, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"fackel4", &torch_an_wand_uv, 0, 2.8f, -14, 0, 180, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"fackel5", &torch_an_wand_uv, 18, 2.8f, -14, 0, 180, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"fackel6", &torch_an_wand_uv, 31, 5.8f, 14, 0, -90, 0, MESH_SINGLE, 0, 0.8f,
     TEX_TORCH_AN_WAND},
    {"vitrine1", &vitrine, 5, 0, 4, 0, 0, 0, MESH_ALL, 1, 1.8f, -1},
};

// A fresh Prop for each row, added in table order. For vitrine1 at (5, 0, 4) the home becomes (5,
// 1, 4).
void build_props() {
    for (const PropRow& row : PROPS) {
        Prop prop;
        prop_init(prop, row.name, *row.model, row.x, row.y, row.z, row.rx, row.ry, row.rz,
                  row.mesh_mode, row.transparent, 1, row.use_radius);
        if (row.texture >= 0) textures_of(prop, row.texture);
        // The display case stands on the floor, but the hero is kept away from its middle.
        if (row.transparent == 1) prop.home = {row.x, row.y + 1.0f, row.z};
        scene_add_prop(prop);
    }
}

// Shared by all three teletubbies and both cave orcs.
const char* const TELETUBBY_TEXT = "A Teletubby is a vile creature.";
const char* const CAVEORC_TEXT = "A Caveorc is a truely deadly kind of an orc.";

// Seven figures through one Monster m, each set up by monster_init and then added. Every waypoint
// list except the Fuerst's ends at the figure's own spawn point, e.g. teletub2 starts at (-28, 0,
// 35), walks to (-24, 0, 23) and comes back; the Fuerst starts at (29, 0, -20) and ends its list
// at (29, 0, -17).
void build_figures() {
    Monster m;
    monster_init(m, teletub1, -26, 0, 37, 0, 0, 0, TELETUBBY_SHEET, MONSTER_TELETUBBY,
                 TEX_TELETUB_KLEIDERBUEGEL, 1000 + TEX_TELETUB_KLEIDERBUEGEL, "teletub1",
                 TELETUBBY_TEXT);
    // Four waypoints, the last being the spawn point.
    set_waypoints(m, {{-4, 0, 35}, {-6, 0, 22}, {-17, 0, 24}, {-26, 0, 37}});
    set_speeds(m, 10, 2);
    // teletub1 carries the Deathbringer, dropped when it dies.
    deathbringer.state[ITEM_CARRY_STATE] = 1;
    m.inventory[0] = deathbringer;
    scene_add_figure(m);

    monster_init(m, teletub1, -28, 0, 35, 0, 0, 0, TELETUBBY_SHEET, MONSTER_TELETUBBY,
                 TEX_TELETUB_KLEIDERBUEGEL, 1000 + TEX_TELETUB_KLEIDERBUEGEL, "teletub2",
                 TELETUBBY_TEXT);
    set_waypoints(m, {{-24, 0, 23}, {-28, 0, 35}});
    set_speeds(m, 10, 2);
    scene_add_figure(m);

    monster_init(m, teletub1, -3, 0, 36, 0, 0, 0, TELETUBBY_SHEET, MONSTER_TELETUBBY,
                 TEX_TELETUB_KLEIDERBUEGEL, 1000 + TEX_TELETUB_KLEIDERBUEGEL, "teletub3",
                 TELETUBBY_TEXT);
    set_waypoints(m, {{-2, 0, 23}, {-3, 0, 36}});
    set_speeds(m, 10, 2);
    scene_add_figure(m);

    monster_init(m, fuerst_der_finsternis, 29, 0, -20, 0, 0, 0, FUERST_SHEET, MONSTER_FUERST,
                 TEX_FUERST_FOR_ANIMAT, 1000 + TEX_FUERST_FOR_ANIMAT, FUERST_NAME,
                 "The Fuerst der Finsternis is an evil monster, who can think of nothing but "
                 "destruction and oppression.");
    set_waypoints(m, {{25, 0, -19}, {25, 0, -15}, {29, 0, -17}});
    set_speeds(m, 10, 1.5f);
    scene_add_figure(m);

    // The princess never walks: no waypoints, no speeds; passive, idling from the start.
    monster_init(m, princess, 21.5f, 0, -17, 0, 90, 0, PRINCESS_SHEET, MONSTER_PRINCESS,
                 TEX_PRINCESS, 1000 + TEX_PRINCESS, "princess",
                 "The princess is a lovely and beautyful woman.");
    // Both actions are set before the princess is added.
    figure_set_action(m, ST_PASSIVE, 1);
    figure_set_action(m, ST_IDLE, 1);
    scene_add_figure(m);

    monster_init(m, caveorc, -5, 0, -17, 0, 0, 0, CAVEORC_SHEET, MONSTER_CAVEORC, TEX_HOEHLENORC,
                 1000 + TEX_HOEHLENORC, "caveorc1", CAVEORC_TEXT);
    set_waypoints(m, {{10, 0, -17}, {-5, 0, -17}});
    set_speeds(m, 10, 1.5f);
    scene_add_figure(m);

    monster_init(m, caveorc, -8, 0, -17, 0, 0, 0, CAVEORC_SHEET, MONSTER_CAVEORC, TEX_HOEHLENORC,
                 1000 + TEX_HOEHLENORC, "caveorc2", CAVEORC_TEXT);
    set_waypoints(m, {{-17, 0, -17}, {-8, 0, -17}});
    set_speeds(m, 10, 1.5f);
    scene_add_figure(m);
}

// One surface for each of the LEVEL_SURFACE_COUNT rows, all on the raumwuerfel model with rotation
// 0, in table order; build_level_cells later reads these from scene.surfaces.
void build_surfaces() {
    for (const SurfaceRow& row : LEVEL_SURFACES) {
        Surface surface;
        surface_init(surface, row.name, raumwuerfel, row.x, row.y, row.z, 0, 0, 0, row.face, row.sx,
                     row.sy, row.sz, row.texture);
        scene_add_surface(surface);
    }
}

// The three markers get no texture; the pizzas are named Pizza1 to Pizza10 by their place in the
// array.
void build_items() {
    struct Marker {
        const char* name;
        const Model* model;
        float x, y, z;
    };
    // Each glowing marker stands under one of the lights 0, 1 and 4; none can be eaten or taken.
    const Marker markers[] = {{"licht1", &object01, 0, 0, 0},
                              {"licht2", &object01, -45, -0.5f, -17},
                              {"licht3", &object01_purple, -20, -2, 29}};
    for (const Marker& marker : markers) {
        Item item;
        item_init(item, marker.name, *marker.model, marker.x, marker.y, marker.z, 0, 0, 0, 0.7f);
        item_set_kind(item, ITEM_NONE);
        scene_add_item(item);
    }

    // Ten pizza spots, several in pairs or threes next to each other.
    const Vec3 pizzas[] = {{1, 0, 0},    {-58, 0, -6}, {-28, 0, -19}, {8, 0, -19}, {8, 0, -15},
                           {10, 0, -19}, {10, 0, -15}, {2, 0, 27},    {2, 0, 28},  {2, 0, 29}};
    int number = 1;
    for (const Vec3& p : pizzas) {
        Item item;
        item_init(item, "Pizza" + std::to_string(number++), pizza_uv, p.x, p.y, p.z, 0, 0, 0, 0.7f);
        textures_of(item, TEX_PIZZA);
        item_set_kind(item, ITEM_FOOD);
        scene_add_item(item);
    }
}

} // namespace

void build_level() {
    build_level_with(true);
}

// Hero, props, figures, surfaces, items, in that order, with no GL call; each call appends to the
// scene lists, so it runs on an emptied scene (reset_level) to avoid doubles.
void build_level_scene() {
    build_hero();
    build_props();
    build_figures();
    build_surfaces();
    build_items();
}

// The cells are built after the scene because build_cell_map reads scene.surfaces; only then
// scene_build_gl gets the five GL lights, with a count of 5 when lightmaps are wanted and -1
// otherwise.
void build_level_with(bool lightmaps) {
    build_level_scene();
    build_level_cells();
    const GLenum lights[5] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3, GL_LIGHT4};
    scene_build_gl(lights, lightmaps ? 5 : -1);
}

// The weapon loop stops at the first null entry, so weapons listed after a null keep their
// position. The hero is not touched here; the next build_hero sets it up again.
void reset_level() {
    for (Weapon* weapon : weapon_list) {
        if (!weapon) break;
        weapon->position = {0, 0, 0};
    }
    scene.figures = {};
    scene.surfaces = {};
    scene.items = {};
    scene.props = {};
    scene.retired = {};
    // The cells belong to the level: until the next build everything is drawn.
    level_cell_map = {};
    release_inventories();
}
