// SPDX-License-Identifier: MIT
// Renders every model lit and textured, each from the front-left and from behind, every figure's
// animations at three moments each, and the test room through the game's draw path, into PPM
// pictures for looking at:
//   scripts/with-xvfb.sh build/bin/dh_model_viewer <output dir> [picture dir]
// With a picture dir (the game's working directory) the generated textures are used.
#include "game/testing/render/test_scene.h"
#include "game/tools/frame_capture.h"
#include "platform/help_option.h"

#include "game/clock/game_clock.h"
#include "game/image/textures.h"
#include "game/play/monsters.h"
#include "game/play/stats.h"
#include "game/render/display_lists.h"
#include "game/render/draw_objects.h"
#include "game/world/body_pivots.h"
#include "game/world/models.h"

#include <GL/glu.h>

#include <cstdio>
#include <string>

namespace {

// Renders each model in the table lit and textured into SIZE-square PPM pictures, then the test
// room at window size. main opens one test window and loads the textures before any drawing, and
// every later call draws into that window. Each picture is drawn and then read back at once by
// save. The first four entries are the figures: show_animations steps a fresh Monster through each
// animation, and show builds a plain world object for the front, back and posed views.
constexpr int SIZE = 400;
// The window size, which is also the size of the room picture.
constexpr int ROOM_W = 800, ROOM_H = 600;

struct Shown {
    const Model* model;
    // pivots is null for models that are not figures, which makes show draw all meshes unposed.
    TextureId texture; // -1: none
    const PivotXY* pivots;
    // distance and height set the camera: look_at passes 0.75 and 0.45 of height, so teletub1's
    // 1.8 gives 1.35 and 0.81.
    float distance;
    float height;
};

void look_at(const Shown& s) {
    camera(SIZE, s.distance, s.height * 0.75f, s.height * 0.45f);
}

void save(const std::string& path) {
    save_frame(path, SIZE, SIZE);
}

// Each animation of the kind at a quarter, a half and three quarters of its run, from the
// front-left: <out>/anim_<model>_<animation>_<1..3>.ppm.
void show_animations(const Shown& s, int kind, const StatSheet& sheet, const std::string& out) {
    // Indexed by the animation constant itself, so names must follow the constants' order.
    const char* names[] = {"rest", "attack", "walk", "idle", "death"};
    frames_per_second = 30;
    for (int a : {ANIM_ATTACK, ANIM_WALK, ANIM_IDLE, ANIM_DEATH}) {
        // A new Monster for each animation, so no steps carry over from the previous one.
        Monster m;
        monster_init(m, *s.model, 0, 0, 0, 0, 25, 0, sheet, kind, s.texture, 1000 + s.texture,
                     "viewer", "");
        m.rotation.y = 25;
        set_animation(m, a);
        compile_display_lists(m, false);
        const int ticks = animation_ticks(m, a);
        // done counts the ticks already stepped, so the three moments are reached one after
        // another; with 40 ticks the stops are 10, 20 and 30.
        int done = 0;
        for (int moment = 1; moment <= 3; ++moment) {
            for (; done < ticks * moment / 4; ++done)
                monster_step(m);
            look_at(s);
            draw_figure(m);
            save(out + "/anim_" + s.model->name + "_" + names[a] + "_" + std::to_string(moment) +
                 ".ppm");
        }
    }
}

void show(const Shown& s, const std::string& path, float yaw, bool posed) {
    look_at(s);
    Monster m;
    // Figures get MESH_ANIMATED so their parts can move about the pivots; other models get every
    // mesh.
    const uint16_t mode = s.pivots ? MESH_ANIMATED : MESH_ALL;
    world_object_init(m, *s.model, 0, 0, 0, 0, yaw, 0, 0, mode);
    if (s.texture >= 0)
        set_textures(m, texture_names_plain[s.texture], texture_names_mipmapped[s.texture]);
    if (s.pivots) {
        // Copies all eleven pivots with z set to 0, before pose_figure and the display lists use
        // them.
        for (int k = 0; k < 11; ++k)
            m.part_pivot[k] = {s.pivots[k].x, s.pivots[k].y, 0};
        if (posed) pose_figure(m);
    }
    compile_display_lists(m, false);
    // The vitrine is drawn as a Prop through draw_prop, after hero.position is placed at the
    // camera distance on z.
    if (s.model == &vitrine) {
        Prop p;
        prop_init(p, "vitrine1", vitrine, 0, 0, 0, 0, yaw, 0, MESH_ALL, 1, 1, 1.8f);
        compile_display_lists(p, true);
        hero.position = {0, 0, s.distance};
        draw_prop(p);
    } else {
        draw_figure(m);
    }
    save(path);
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: dh_model_viewer <output dir> [picture dir]\n")) return 0;
    if (argc < 2) {
        std::fprintf(stderr, "usage: dh_model_viewer <output dir> [picture dir]\n");
        return 1;
    }
    const std::string out = argv[1];
    open_test_window(ROOM_W, ROOM_H, "models");
    // An empty path is passed when no picture dir is given.
    load_test_textures(argc > 2 ? argv[2] : "");
    const Shown shown[] = {
        {&teletub1, TEX_TELETUB_KLEIDERBUEGEL, TELETUBBY_PIVOTS, 4.0f, 1.8f},
        {&caveorc, TEX_HOEHLENORC, CAVEORC_PIVOTS, 7.5f, 3.6f},
        {&princess, TEX_PRINCESS, PRINCESS_PIVOTS, 4.0f, 1.8f},
        {&fuerst_der_finsternis, TEX_FUERST_FOR_ANIMAT, FUERST_PIVOTS, 5.5f, 2.8f},
        {&torch_an_wand_uv, TEX_TORCH_AN_WAND, nullptr, 1.6f, 0.6f},
        {&vitrine, -1, nullptr, 4.5f, 2.0f},
        {&halterung_hebel, TEX_HALTERUNG_HEBEL, nullptr, 1.2f, 0.4f},
        {&hebel, TEX_HEBEL, nullptr, 2.5f, 1.1f},
        {&pizza_uv, TEX_PIZZA, nullptr, 1.2f, 0.6f},
        {&object01, -1, nullptr, 1.0f, 0.4f},
        {&object01_purple, -1, nullptr, 1.0f, 0.4f},
        {&short_sword_uv, TEX_SHORT_SWORD, nullptr, 2.0f, 0.9f},
        {&long_sword, TEX_LONG_SWORD, nullptr, 2.8f, 1.3f},
        {&cube_uv_no_gaps, TEX_MARMOR1, nullptr, 3.0f, 0.5f},
    };
    int index = 0;
    const int kinds[] = {MONSTER_TELETUBBY, MONSTER_CAVEORC, MONSTER_PRINCESS, MONSTER_FUERST};
    const StatSheet* sheets[] = {&TELETUBBY_SHEET, &CAVEORC_SHEET, &PRINCESS_SHEET, &FUERST_SHEET};
    // The first four entries of shown line up by index with kinds and sheets.
    for (int k = 0; k < 4; ++k)
        show_animations(shown[k], kinds[k], *sheets[k], out);
    for (const Shown& s : shown) {
        const std::string base = out + "/" + std::to_string(index++) + "_" + s.model->name;
        // object01_purple gets the suffix on its front and back views; it has no pivots, so no
        // posed view.
        const std::string suffix = s.model == &object01_purple ? "_purple" : "";
        // Yaw 25 shows the model from the front-left, and yaw 200 from behind.
        show(s, base + suffix + "_front.ppm", 25, false);
        show(s, base + suffix + "_back.ppm", 200, false);
        if (s.pivots) show(s, base + "_posed.ppm", 25, true);
    }
    // The test room as the game draws it.
    TestScene test;
    build_test_scene(test);
    // Clears to black before the room is drawn at the full window size.
    glClearColor(0, 0, 0, 0);
    write_ppm(out + "/room.ppm", render_frame(ROOM_W, ROOM_H), ROOM_W, ROOM_H);
    return 0;
}
